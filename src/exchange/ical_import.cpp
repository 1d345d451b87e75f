// iCalendar import: the events of every calendar of a file, read with the
// library, their dates checked, repeating ones reduced to their first date
// (or expanded over a range), then placed by the placement rules.
#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>
#include <string_view>
#include <vector>

#include "exchange/cli.h"
#include "exchange/ical.h"
#include "exchange/ical_todo.h"
#include "exchange/placement.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "platform/host/quiet.h"
#include "records/dates.h"

namespace exchange {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

std::string PropertyText(icalcomponent* ev, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(ev, kind);
  if (p == nullptr) return std::string();
  const char* v = nullptr;
  if (kind == ICAL_SUMMARY_PROPERTY) v = icalproperty_get_summary(p);
  if (kind == ICAL_DESCRIPTION_PROPERTY) v = icalproperty_get_description(p);
  if (kind == ICAL_UID_PROPERTY) v = icalproperty_get_uid(p);
  return v != nullptr ? v : "";
}

// Local wall time of `t`: a time in UTC or in a zone (the calendar's own
// VTIMEZONE, else the zone the TZID names in the system's zone data) is
// turned into the local one; a floating time or a date stays as it is.
icaltimetype Local(icaltimetype t) {
  if (t.is_date || (!icaltime_is_utc(t) && t.zone == nullptr)) return t;
  const std::time_t when = icaltime_as_timet_with_zone(t, t.zone);
  std::tm local{};
  localtime_r(&when, &local);
  icaltimetype out = t;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.zone = nullptr;
  return out;
}

// Why DTSTART's text gives no date we can keep, or "" when it does.
std::string StartProblem(icalcomponent* ev) {
  icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
  if (p == nullptr) {
    // The library drops a DTSTART it cannot read and leaves a note of it.
    for (icalproperty* x = icalcomponent_get_first_property(ev, ICAL_XLICERROR_PROPERTY); x != nullptr;
         x = icalcomponent_get_next_property(ev, ICAL_XLICERROR_PROPERTY)) {
      const char* note = icalproperty_get_xlicerror(x);
      const std::string text = note != nullptr ? note : "";
      if (text.find("DTSTART") == std::string::npos) continue;
      std::string value = text.substr(text.rfind(':') == std::string::npos ? 0 : text.rfind(':') + 1);
      value.erase(0, value.find_first_not_of(' '));
      if (value.find('T') != std::string::npos)
        return "its start time \"" + value + "\" is not of the form YYYYMMDDTHHMMSS, with Z for UTC or a TZID";
      return "its start \"" + value + "\" is not a date of the form YYYYMMDD";
    }
    return "it has no start date (DTSTART)";
  }
  const char* raw = icalproperty_get_value_as_string(p);
  const std::string text = raw != nullptr ? raw : "";
  int y = 0, m = 0, d = 0, n = 0;
  if (std::sscanf(text.c_str(), "%4d%2d%2d%n", &y, &m, &d, &n) != 3 || n != 8)
    return "its start \"" + text + "\" is not a date of the form YYYYMMDD";
  const std::string rest = text.substr(8);
  if (!rest.empty()) {
    int hh = 0, mm = 0, ss = 0, k = 0;
    const bool form = std::sscanf(rest.c_str(), "T%2d%2d%2d%n", &hh, &mm, &ss, &k) == 3 && k == 7 &&
                      (rest.size() == 7 || rest.substr(7) == "Z");
    if (!form) return "its start time \"" + text + "\" is not of the form YYYYMMDDTHHMMSS, with Z for UTC or a TZID";
    if (hh > 23 || mm > 59 || ss > 60) return "its start time \"" + text + "\" is no time of day";
  }
  if (m < 1 || m > 12) return "its start \"" + text + "\" has month " + std::to_string(m);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap))
    return "its start date, " + std::to_string(d) + " " + kMonths[m - 1] + " " + std::to_string(y) +
           ", does not exist";
  return std::string();
}

bool Yearly(const icalrecurrencetype& r, const icaltimetype& start) {
  if (r.freq != ICAL_YEARLY_RECURRENCE || r.interval > 1 || r.count != 0 || !icaltime_is_null_time(r.until))
    return false;
  if (r.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
      r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX)
    return false;
  const short bm = r.by_month[0], bd = r.by_month_day[0];
  if (bm != ICAL_RECURRENCE_ARRAY_MAX && (bm != start.month || r.by_month[1] != ICAL_RECURRENCE_ARRAY_MAX)) return false;
  if (bd != ICAL_RECURRENCE_ARRAY_MAX && (bd != start.day || r.by_month_day[1] != ICAL_RECURRENCE_ARRAY_MAX))
    return false;
  return true;
}

// Wide enough for any year the library's rule iterator can reach.
long long DayNumber(const icaltimetype& t) { return t.year * 10000LL + t.month * 100LL + t.day; }

std::string Iso(const icaltimetype& t) {
  char s[48];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", t.year, t.month, t.day);
  return s;
}

// An event of the plainest form, as our own export writes one, is read
// without the library (whose parse is most of an import's time): lines of
// UID, SUMMARY, DESCRIPTION, DTSTART, DTEND and DTSTAMP only, each once, no
// parameter but VALUE=DATE on the dates, a start that is a valid date of the
// years 1980-2099 or such a floating date and time, text escapes of \\ \,
// \; and \n only, no space around a text (the library trims it). Anything
// else, however slight, goes to the library, which then reads the event as
// before (its messages included).
struct PlainEvent {
  std::string uid, summary, description;
  icaltimetype start{};
};

int Digits(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool PlainText(std::string_view v, std::string& out) {
  // The library trims the spaces around a value.
  if (!v.empty() && (v.front() == ' ' || v.back() == ' ')) return false;
  out.clear();
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (++i == v.size()) return false;
    const char e = v[i];
    if (e == 'n' || e == 'N') out += '\n';
    else if (e == '\\' || e == ',' || e == ';') out += e;
    else return false;
  }
  return true;
}

bool PlainStart(std::string_view v, bool isDate, icaltimetype& t) {
  if (v.size() != (isDate ? 8u : 15u) || (!isDate && v[8] != 'T')) return false;
  const int y = Digits(v, 0, 4), m = Digits(v, 4, 2), d = Digits(v, 6, 2);
  // A year the organizer cannot hold goes to the library, for its message.
  if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
  t = icaltime_null_time();
  t.year = y;
  t.month = m;
  t.day = d;
  t.is_date = isDate ? 1 : 0;
  if (isDate) return true;
  const int hh = Digits(v, 9, 2), mm = Digits(v, 11, 2), ss = Digits(v, 13, 2);
  if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) return false;
  t.hour = hh;
  t.minute = mm;
  t.second = ss;
  return true;
}

bool ReadPlainEvent(std::string_view item, PlainEvent& out) {
  // The content lines, unfolded.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < item.size()) {
    std::size_t nl = item.find('\n', at);
    if (nl == std::string_view::npos) nl = item.size();
    std::string_view line = item.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      if (lines.empty()) return false;
      lines.back().append(line.substr(1));
    } else {
      lines.emplace_back(line);
    }
    at = nl + 1;
  }
  if (lines.size() < 3 || lines.front() != "BEGIN:VEVENT" || lines.back() != "END:VEVENT") return false;
  bool seen[6] = {};
  static const char* const kNames[] = {"UID", "SUMMARY", "DESCRIPTION", "DTSTART", "DTEND", "DTSTAMP"};
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    std::string_view head(line.data(), colon);
    const std::string_view value(line.data() + colon + 1, line.size() - colon - 1);
    bool isDate = false;
    if (const std::size_t semi = head.find(';'); semi != std::string_view::npos) {
      if (head.substr(semi) != ";VALUE=DATE") return false;
      head = head.substr(0, semi);
      isDate = true;
    }
    int k = 0;
    while (k < 6 && head != kNames[k]) ++k;
    if (k == 6 || seen[k] || (isDate && k != 3 && k != 4)) return false;
    seen[k] = true;
    if (k == 0 && !PlainText(value, out.uid)) return false;
    if (k == 1 && !PlainText(value, out.summary)) return false;
    if (k == 2 && !PlainText(value, out.description)) return false;
    if (k == 3 && !PlainStart(value, isDate, out.start)) return false;
  }
  if (!seen[3]) return false;
  const auto blank = [](const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; };
  return !(blank(out.summary) && blank(out.description));
}

struct Reader {
  const ImportOptions& options;
  ImportResult& result;
  std::vector<IncomingEvent> events;
  std::vector<icalcomponent*> todos;  // copies kept for the to-do list, in the file's order

  void Skip(const std::string& summary, const std::string& why) {
    result.problems.push_back("an event " + (summary.empty() ? std::string() : "\"" + summary + "\" ") +
                              "was skipped: " + why);
  }

  // One occurrence (start in its own zone) as an event, when its date can be kept.
  void Add(const IncomingEvent& base, icaltimetype start, bool yearly) {
    const icaltimetype t = Local(start);
    if (!plat::IsValidDosDate(t.year, t.month, t.day)) {
      Skip(base.summary, "its date, " + Iso(t) + ", is outside the years 1980-2099");
      return;
    }
    IncomingEvent e = base;
    e.year = t.year;
    e.month = t.month;
    e.day = t.day;
    e.hour = t.is_date ? -1 : t.hour;
    e.minute = t.is_date ? 0 : t.minute;
    e.yearly = yearly;
    events.push_back(std::move(e));
  }

  // An event of the plain form (see ReadPlainEvent); false: the library reads it.
  bool Plain(std::string_view item) {
    PlainEvent p;
    if (options.libraryOnly || !ReadPlainEvent(item, p)) return false;
    ++result.events;
    IncomingEvent base;
    base.uid = std::move(p.uid);
    base.summary = std::move(p.summary);
    base.description = std::move(p.description);
    Add(base, p.start, false);
    return true;
  }

  void Event(icalcomponent* ev) {
    ++result.events;
    IncomingEvent base;
    base.uid = PropertyText(ev, ICAL_UID_PROPERTY);
    base.summary = PropertyText(ev, ICAL_SUMMARY_PROPERTY);
    base.description = PropertyText(ev, ICAL_DESCRIPTION_PROPERTY);
    const std::string problem = StartProblem(ev);
    if (!problem.empty()) {
      Skip(base.summary, problem);
      return;
    }
    const icaltimetype start = icalcomponent_get_dtstart(ev);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) {
      Skip(base.summary, "its start date does not read");
      return;
    }
    if (base.summary.find_first_not_of(" \t\r\n") == std::string::npos &&
        base.description.find_first_not_of(" \t\r\n") == std::string::npos) {
      Skip("", "the event of " + Iso(start) + " has no summary or description to keep");
      return;
    }
    // The dates taken out (EXDATE), compared by day for all-day events and
    // by their local time otherwise.
    std::set<std::pair<long long, int>> excluded;
    for (icalproperty* x = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); x != nullptr;
         x = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY)) {
      icaltimetype xt = icalproperty_get_exdate(x);
      if (xt.zone == nullptr && !icaltime_is_utc(xt)) xt.zone = start.zone;
      const icaltimetype lx = Local(xt);
      excluded.insert({DayNumber(lx), start.is_date || xt.is_date ? -1 : lx.hour * 60 + lx.minute});
    }
    const auto isExcluded = [&](const icaltimetype& t) {
      const icaltimetype l = Local(t);
      return excluded.count({DayNumber(l), -1}) != 0 || excluded.count({DayNumber(l), l.hour * 60 + l.minute}) != 0;
    };
    icalproperty* rp = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY);
    if (rp == nullptr) {
      if (isExcluded(start)) {
        Skip(base.summary, "its only date, " + Iso(start) + ", is excluded by its EXDATE");
        return;
      }
      Add(base, start, false);
      return;
    }
    const icalrecurrencetype rule = icalproperty_get_rrule(rp);
    if (options.expandFrom == 0 && Yearly(rule, start) && !isExcluded(start)) {
      Add(base, start, true);
      return;
    }
    // The occurrences: the first one not excluded, or each in the range.
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (it == nullptr) {
      Skip(base.summary, "its repeat rule (RRULE) does not read");
      return;
    }
    // Over a range, the iterator starts at the range (it cannot where the
    // rule counts its dates).
    if (options.expandFrom != 0 && rule.count == 0 && DayNumber(start) < options.expandFrom) {
      icaltimetype from = start;
      from.year = options.expandFrom / 10000;
      from.month = options.expandFrom / 100 % 100;
      from.day = options.expandFrom % 100;
      icalrecur_iterator_set_start(it, from);
    }
    constexpr int kMostLookedAt = 20000;
    int taken = 0, seen = 0;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
      if (++seen > kMostLookedAt) {
        result.problems.push_back("\"" + base.summary + "\" repeats so often that only its first " +
                                  std::to_string(kMostLookedAt) + " dates were looked at");
        break;
      }
      t.zone = start.zone;
      if (isExcluded(t)) continue;
      if (options.expandFrom == 0) {
        const std::size_t before = events.size();
        Add(base, t, false);
        taken = 1;
        if (events.size() == before) break;  // told why already
        const IncomingEvent& e = events.back();
        result.problems.push_back("\"" + base.summary + "\" repeats; it was imported once, on " +
                                  DayKeyOf(e.year, e.month, e.day) + " (--expand FROM..TO imports every date of a range)");
        break;
      }
      const long long day = DayNumber(Local(t));
      if (day > options.expandTo) break;
      if (day < options.expandFrom) continue;
      if (++taken > 1000) {
        result.problems.push_back("\"" + base.summary + "\" repeats more than 1000 times in the range; the first 1000 were imported");
        break;
      }
      Add(base, t, false);
    }
    icalrecur_iterator_free(it);
    if (taken == 0 && options.expandFrom == 0) Skip(base.summary, "every date of its repeat rule is excluded");
  }

  void Walk(icalcomponent* c) {
    switch (icalcomponent_isa(c)) {
      case ICAL_VEVENT_COMPONENT:
        Event(c);
        return;
      case ICAL_VTODO_COMPONENT:
        ++result.todos;
        todos.push_back(icalcomponent_new_clone(c));
        return;
      case ICAL_VJOURNAL_COMPONENT:
        ++result.journals;
        return;
      default:
        break;
    }
    if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT) ++result.calendars;
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k != nullptr;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
      Walk(k);
  }
};

// The spans of a text's calendars and of their items (events, to-dos, journal
// entries), found from the BEGIN and END lines alone.
struct CalendarSpan {
  std::size_t begin = 0, end = 0;
  std::vector<std::pair<std::size_t, std::size_t>> items;
};

bool LineIs(std::string_view line, std::string_view word, std::string_view& name) {
  if (line.size() <= word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
  name = line.substr(word.size());
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A line the library may take for the BEGIN or END of a component: the word,
// in any case, then the end of the line, ':', ';' or a space.
bool LooksLikeBoundary(std::string_view line) {
  for (std::string_view word : {std::string_view("BEGIN"), std::string_view("END")}) {
    if (line.size() < word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(line[i])) == word[i];
    if (!same) continue;
    if (line.size() == word.size()) return true;
    const char next = line[word.size()];
    if (next == ':' || next == ';' || next == ' ' || next == '\t') return true;
  }
  return false;
}

// A component name of the plain form: letters, digits and '-'.
bool PlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

bool IsItem(std::string_view name) {
  return SameName(name, "VEVENT") || SameName(name, "VTODO") || SameName(name, "VJOURNAL");
}

// False unless the text is plainly a row of calendars, each BEGIN with its
// END, no BEGIN or END line folded, nothing but blank lines between them.
bool FindCalendars(std::string_view text, std::vector<CalendarSpan>& out) {
  // The library reads the text as a C string: up to its first NUL.
  const std::size_t size = std::min(text.size(), text.find('\0'));
  std::vector<std::string_view> open;
  std::size_t at = 0, itemBegin = 0;
  while (at < size) {
    std::size_t nl = text.find('\n', at);
    if (nl >= size) nl = std::string::npos;
    const std::size_t next = nl == std::string::npos ? size : nl + 1;
    std::string_view line(text.data() + at, (nl == std::string::npos ? size : nl) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) return false;
    std::string_view name;
    const bool begins = LineIs(line, "BEGIN:", name);
    const bool ends = !begins && LineIs(line, "END:", name);
    // Any other form of BEGIN or END is left to the library's whole parse.
    if (LooksLikeBoundary(line) && (!(begins || ends) || !PlainName(name))) return false;
    if ((begins || ends) && next < size && (text[next] == ' ' || text[next] == '\t')) return false;
    if (begins) {
      if (open.empty()) {
        if (!SameName(name, "VCALENDAR")) return false;
        out.emplace_back();
        out.back().begin = at;
      } else if (open.size() == 1 && IsItem(name)) {
        itemBegin = at;
      } else if (SameName(name, "VCALENDAR") || IsItem(name)) {
        return false;  // nested: the order of its items is the whole parse's
      }
      open.push_back(name);
    } else if (ends) {
      if (open.empty() || !SameName(open.back(), name)) return false;
      open.pop_back();
      if (open.size() == 1 && IsItem(name)) out.back().items.emplace_back(itemBegin, next);
      if (open.empty()) out.back().end = next;
    } else if (open.empty() && line.find_first_not_of(" \t") != std::string_view::npos) {
      return false;
    }
    at = next;
  }
  return open.empty() && !out.empty();
}

// Parses the text and walks what it holds. A plain row of calendars is taken
// a calendar at a time: its frame (the time zones and properties) parsed
// once, then each item alone, walked inside the frame so that its TZIDs find
// the calendar's zones, and freed; so the parsed tree of the whole file is
// never in memory at once. Any other text is parsed whole.
void ParseAndWalk(std::string_view text, Reader& reader) {
  std::vector<CalendarSpan> calendars;
  if (reader.options.libraryOnly || !FindCalendars(text, calendars)) {
    const std::string whole(text);  // the library reads a C string
    icalcomponent* root = icalparser_parse_string(whole.c_str());
    if (root != nullptr) {
      reader.Walk(root);
      icalcomponent_free(root);
    }
    return;
  }
  std::string piece;
  for (const CalendarSpan& c : calendars) {
    piece.clear();
    std::size_t from = c.begin;
    for (const auto& [b, e] : c.items) {
      piece.append(text.substr(from, b - from));
      from = e;
    }
    piece.append(text.substr(from, c.end - from));
    icalcomponent* frame = icalparser_parse_string(piece.c_str());
    if (frame == nullptr || icalcomponent_isa(frame) != ICAL_VCALENDAR_COMPONENT) {
      if (frame != nullptr) icalcomponent_free(frame);
      piece.assign(text.substr(c.begin, c.end - c.begin));
      if (icalcomponent* whole = icalparser_parse_string(piece.c_str()); whole != nullptr) {
        reader.Walk(whole);
        icalcomponent_free(whole);
      }
      continue;
    }
    reader.Walk(frame);
    for (const auto& [b, e] : c.items) {
      if (reader.Plain(text.substr(b, e - b))) continue;
      piece.assign(text.substr(b, e - b));
      icalcomponent* item = icalparser_parse_string(piece.c_str());
      if (item == nullptr) continue;
      icalcomponent_add_component(frame, item);
      reader.Walk(item);
      icalcomponent_remove_component(frame, item);
      icalcomponent_free(item);
    }
    icalcomponent_free(frame);
  }
}

void Tell(const Placed& p, bool dryRun, ImportResult& result) {
  const std::string& where = p.where;
  if (p.outcome == Outcome::kAdded) {
    ++result.added;
    result.changes.push_back((dryRun ? "would add to " : "added to ") + where + ": " + p.first);
    if (!p.remark.empty()) result.problems.push_back("\"" + p.first + "\": " + p.remark);
    // Replaced characters are told of only for text that goes in.
    if (p.unmapped > 0)
      result.problems.push_back(std::to_string(p.unmapped) + " character(s) with no code page 437 form shown as ? in \"" +
                                p.summary + "\"" + (p.place == Place::kDayNote ? " on " : " in ") + where);
  }
  if (p.outcome == Outcome::kAlreadyThere) ++result.alreadyThere;
  if (p.outcome == Outcome::kNoRoom && !p.remark.empty())
    result.problems.push_back("\"" + p.first + "\" was not imported: the note of " + p.where + " cannot be read");
  else if (p.outcome == Outcome::kNoRoom)
    result.problems.push_back("\"" + p.first + "\" does not fit " +
                              (p.place == Place::kDayNote ? "the note of " + p.where : p.where) + " and was not imported");
}

}  // namespace

std::vector<IncomingEvent> ReadCalendar(const std::string& icsText, const ImportOptions& options,
                                        ImportResult& result) {
  Reader reader{options, result, {}, {}};
  ParseAndWalk(icsText, reader);
  for (icalcomponent* todo : reader.todos) icalcomponent_free(todo);
  result.readable = result.calendars > 0 || result.events > 0;
  return std::move(reader.events);
}

namespace {
ImportResult ImportText(std::string_view icsText, const ImportOptions& options, const std::function<void()>& read);
}  // namespace

ImportResult ImportCalendar(std::string icsText, const ImportOptions& options) {
  return ImportText(icsText, options, [&icsText] { std::string().swap(icsText); });
}

ImportResult ImportCalendar(plat::FileText& icsText, const ImportOptions& options) {
  return ImportText(icsText.Text(), options, [&icsText] { icsText.Free(); });
}

namespace {

ImportResult ImportText(std::string_view icsText, const ImportOptions& options, const std::function<void()>& read) {
  ImportResult result;
  Reader reader{options, result, {}, {}};
  {
    // The library's own warnings would reach the user's terminal.
    const plat::QuietStderr quiet;
    ParseAndWalk(icsText, reader);  // the events are read; copies of the to-dos stay
  }
  read();  // the text is not needed while they are placed
  struct Freed {
    std::vector<icalcomponent*>& todos;
    ~Freed() {
      for (icalcomponent* todo : todos) icalcomponent_free(todo);
    }
  } freed{reader.todos};
  result.readable = result.calendars > 0 || result.events > 0;
  if (!result.readable) return result;
  std::vector<IncomingEvent>& events = reader.events;
  SortForPlacing(events);
  Placement place;
  const FileFailuresCaught caught;
  try {
    // Into a directory without its data files, they are made first, as the
    // organizer does at its start.
    if (!options.dryRun) MakeMissingDataFiles({"HAPPOINT.DAT", "HDAILY.DAT", "HREMIND.DAT"});
    plat::SaveBatch save;  // the whole import is one save: one flush of each file at its end
    const plat::DosDate today = plat::GetDate();
    BeginPlacement(place, options.dryRun, today.year, today.month, today.day);
    for (const IncomingEvent& e : events) {
      Placed p = PlaceEvent(place, e);
      p.summary = e.summary;
      Tell(p, options.dryRun, result);
    }
    EndPlacement(place);
    ImportTodos(reader.todos, options.dryRun, result);
    save.Finish();
  } catch (const FileFailure& f) {
    result.failure = FailureText(f, place.writing);
    EndPlacement(place);
  }
  return result;
}

}  // namespace

}  // namespace exchange
