// The calendar's items in a directory of .ics files.
//   a day note       "N|key"      an all-day event of its date, SUMMARY its
//                                 first line, DESCRIPTION all its lines;
//   a planner row    "P|key|row"  an event of one hour at the row's hour;
//   a reminder slot  "R|slot"     a yearly all-day event.
// An event from the directory goes, by its start: a yearly all-day event to
// a free reminder slot; a timed event on the hour of a planner row to that
// row when it is free; anything else of one day to the day's note when the
// day has none. A to-do, a journal entry, an event that repeats otherwise,
// or one whose place is taken stays in the directory.
#include <libical/ical.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "exchange/ical.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "platform/host/readonly.h"
#include "records/dailyrec.h"
#include "records/dates.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "records/reminderslots.h"
#include "state/settings.h"
#include "sync/kinds.h"
#include "sync/state.h"

namespace itemsync {

namespace {

// The notes, the planner and the reminders are three record files in the current directory.
// ScanLocal wants all three there before it reads, and the write helpers check again, reporting a
// file that is gone as an error.
constexpr const char* kNoteFile = "HAPPOINT.DAT";
constexpr const char* kDailyFile = "HDAILY.DAT";
// Widths and heights of the two text bodies. A day note has 49 x 16 = 784 cells and a reminder 54
// x 18 = 972, both counted from cell 1 of the same NoteRecord body, so rows must be read back with
// the width they were written with.
constexpr int kNoteColumns = 49, kNoteRows = 16;
constexpr int kWideColumns = 54, kWideRows = 18;
constexpr int kRowChars = 62;  // what the planner's row edit takes
// The line Merge puts between the organizer's own rows and those of the directory's event. It
// takes one row of the body itself and counts towards the limit.
constexpr const char* kOtherSide = "-- from the other side --";

using Rows = std::vector<std::string>;

std::string Joined(const Rows& rows) {
  std::string s;
  for (std::size_t i = 0; i < rows.size(); ++i) s += (i ? "\n" : "") + rows[i];
  return s;
}

// Rows of code page 437 as lines of UTF-8 (each row converted alone, so the
// line ends stay line ends).
std::string Utf8Lines(const Rows& rows) {
  Rows out;
  for (const std::string& r : rows) out.push_back(plat::Cp437ToUtf8(r));
  return Joined(out);
}

// A string of blanks alone, or an empty one, comes out empty: find_last_not_of then gives npos,
// and npos + 1 wraps to 0, so everything is erased.
std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The rows of a body of `width` columns from cell 1, trailing blanks cut and
// empty rows at the end left out.
Rows BodyRows(const std::uint8_t* body, int width, int rows) {
  Rows out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      // Cell 0 of the body holds no text, hence the 1 +. With 49 columns, row 2 starts at cell 1 +
      // 49 * 2 = 99. Zero cells and hidden codes read as blanks, so they cannot make two bodies of
      // the same visible text hash differently.
      const std::uint8_t cell = body[1 + width * r + c];
      row.push_back(cell == 0 || cell == notes::kHiddenCode ? ' ' : static_cast<char>(cell));
    }
    out.push_back(Trimmed(row));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Joined(BodyRows(...)) into `out`, without a string per row (the scan of
// many years goes through here).
void BodyText(const std::uint8_t* body, int width, int rows, std::string& out) {
  out.clear();
  std::size_t lastEnd = 0;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) out += '\n';
    const std::size_t start = out.size();
    for (int c = 0; c < width; ++c) {
      const std::uint8_t cell = body[1 + width * r + c];
      out += cell == 0 || cell == notes::kHiddenCode ? ' ' : static_cast<char>(cell);
    }
    std::size_t end = out.size();
    while (end > start && out[end - 1] == ' ') --end;
    out.resize(end);
    // Remembers the end of the last row with text, so that the final resize drops the line ends of
    // empty rows below it. Rows "AB", "", "C", "" build "AB\n\nC\n"; lastEnd is 5 and the result
    // is "AB\n\nC". The empty row in the middle stays.
    if (end > start) lastEnd = end;
  }
  out.resize(lastEnd);
}

// Clears the whole body first, so no cell of an older, longer text survives. A row longer than the
// width is cut at it. The number of rows is not cut here; the caller keeps it within the height of
// the body, as Merge does by counting before it writes.
void PutRows(notes::NoteRecord& r, const Rows& rows, int width) {
  std::memset(r.body, 0, sizeof r.body);
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::memcpy(r.body + 1 + width * static_cast<int>(i), rows[i].data(),
                std::min<std::size_t>(rows[i].size(), static_cast<std::size_t>(width)));
}

// Characters that code page 437 lacks become '?'. The count of them is not used.
std::string Cp437(const std::string& utf8) {
  int unmapped = 0;
  return plat::Utf8ToCp437(utf8, '?', unmapped);
}

// Eight digits, year first, zero filled. UidFor also passes year 0 and cuts off the first four
// digits: month 7, day 4 gives "00000704" and from that "0704".
std::string Stamp(int y, int m, int d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d%02d%02d", y, m, d);
  return s;
}

// The blank at the end belongs to the result: 9 and 5 give "09:05 ". Render removes exactly this
// prefix from the first row of a note that holds a timed event.
std::string Clock(int hour, int minute) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d:%02d ", hour, minute);
  return s;
}

// What an event of the directory says, as the organizer would hold it.
struct Event {
  std::string reason;  // not empty: the organizer cannot hold it
  std::string uid;
  int y = 0, m = 0, d = 0;
  bool timed = false;
  int hour = 0, minute = 0;
  bool yearly = false;
  std::string summary, description;  // code page 437
};

// For summary and description alone, since a kind other than ICAL_SUMMARY_PROPERTY goes to the
// description getter. A missing property and an empty one both give an empty string.
std::string Prop(icalcomponent* ev, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(ev, kind);
  if (p == nullptr) return std::string();
  const char* v = kind == ICAL_SUMMARY_PROPERTY ? icalproperty_get_summary(p) : icalproperty_get_description(p);
  return v != nullptr ? v : "";
}

// The event without RECURRENCE-ID of the calendar, or nullptr.
icalcomponent* MasterEvent(icalcomponent* root) {
  if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) return root;
  for (icalcomponent* ev = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); ev != nullptr;
       ev = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
    if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) == nullptr) return ev;
  return nullptr;
}

// Parses one file and decides whether the organizer can hold its event. The first reason found
// stands: the later checks look at whether reason is empty before they set it. The libical tree is
// freed on each way out after a successful parse, so Event keeps copies of the strings.
Event ReadEvent(const std::string& text) {
  Event e;
  icalcomponent* root = icalparser_parse_string(text.c_str());
  if (root == nullptr) {
    e.reason = "not an iCalendar file";
    return e;
  }
  icalcomponent* ev = MasterEvent(root);
  if (ev == nullptr) {
    const bool todo = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT) != nullptr;
    const bool journal = icalcomponent_get_first_component(root, ICAL_VJOURNAL_COMPONENT) != nullptr;
    e.reason = todo ? "a to-do" : journal ? "a journal entry" : "holds no event";
    icalcomponent_free(root);
    return e;
  }
  if (const char* uid = icalcomponent_get_uid(ev)) e.uid = uid;
  // Counts the other VEVENTs of the file. One of them is enough to refuse a yearly event, because
  // a reminder slot has no way to show a single year that differs.
  int overrides = 0;
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
    if (c != ev) ++overrides;
  icaltimetype t = icalcomponent_get_dtstart(ev);
  if (icaltime_is_null_time(t)) {
    e.reason = "an event without a start";
  } else if (!t.is_date && (icaltime_is_utc(t) || t.zone != nullptr)) {
    // A time in UTC or with a zone becomes local time before the day and hour are taken, as this
    // can move the event to another date: where local time is two hours ahead, 23:30 UTC on the
    // 14th is 01:30 on the 15th. All-day dates and times without a zone keep their figures.
    const std::time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    localtime_r(&when, &local);
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
  }
  e.y = t.year;
  e.m = t.month;
  e.d = t.day;
  e.timed = !t.is_date;
  e.hour = t.hour;
  e.minute = t.minute;
  if (icalproperty* rr = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype rule = icalproperty_get_rrule(rr);
    // A slot repeats every year without end, so the rule may have no interval above 1, no BYMONTH
    // or BYDAY, no UNTIL and no COUNT. libical marks an absent BY list by
    // ICAL_RECURRENCE_ARRAY_MAX in its first element. FREQ=YEARLY passes; FREQ=YEARLY;COUNT=5 does
    // not.
    const bool plainYearly = rule.freq == ICAL_YEARLY_RECURRENCE && rule.interval <= 1 &&
                             rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                             rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX && icaltime_is_null_time(rule.until) &&
                             rule.count == 0;
    if (plainYearly && !e.timed && overrides == 0 &&
        icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY) == nullptr) {
      e.yearly = true;
    } else if (e.reason.empty()) {
      e.reason = "an event that repeats in a way the organizer cannot show";
    }
  }
  // A yearly event is exempt from the range of years because its slot keeps only month and day: a
  // birthday that starts in 1950 can still be a reminder, while a single event of 1950 is refused.
  if (e.reason.empty() && !e.yearly && !plat::IsValidDosDate(e.y, e.m, e.d))
    e.reason = "an event outside the years 1980-2099";
  e.summary = Cp437(Prop(ev, ICAL_SUMMARY_PROPERTY));
  e.description = Cp437(Prop(ev, ICAL_DESCRIPTION_PROPERTY));
  icalcomponent_free(root);
  return e;
}

// The lines of a day note the event gives, as an import writes them.
Rows NoteRowsOf(const Event& e) {
  exchange::IncomingEvent in;
  in.hour = e.timed ? e.hour : -1;
  in.minute = e.minute;
  in.summary = plat::Cp437ToUtf8(e.summary);
  Rows lines;
  // The test is <= so that a line end at the very end still yields its empty last line: "a\n"
  // gives "a" at 0, then at is 2, equal to the size, and an empty line follows. Splitting before
  // the conversion keeps line ends out of Cp437ToUtf8.
  for (std::size_t at = 0; at <= e.description.size();) {
    const std::size_t nl = e.description.find('\n', at);
    lines.push_back(e.description.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  in.description = e.description.empty() ? std::string() : Utf8Lines(lines);
  return exchange::WrapRows(Cp437(exchange::NoteTextOf(in)), kNoteColumns);
}

// Month, day and text in the form Render takes apart again at " - ", for example "7/4 - Picnic".
// The cut at the heading's capacity falls on the end of the summary, never on the date.
std::string ReminderHeading(const Event& e) {
  std::string h = std::to_string(e.m) + "/" + std::to_string(e.d) + " - " + e.summary;
  if (h.size() > static_cast<std::size_t>(notes::kHeadingCapacity)) h.resize(notes::kHeadingCapacity);
  return h;
}

struct Place {
  char type = 0;  // 'N', 'P', 'R'
  std::string key;
  int index = 0;  // the row or the slot
};

// "P|key|3" gives type P, the key and index 3; "R|12" gives index 12 and no key; "N|key" gives the
// key alone. Text shorter than three characters, or without a bar in second position, leaves type
// 0.
Place Parse(const std::string& place) {
  Place p;
  if (place.size() < 3 || place[1] != '|') return p;
  p.type = place[0];
  const std::string rest = place.substr(2);
  const std::size_t bar = rest.find('|');
  if (p.type == 'R') {
    p.index = std::atoi(rest.c_str());
  } else if (p.type == 'P' && bar != std::string::npos) {
    p.key = rest.substr(0, bar);
    p.index = std::atoi(rest.c_str() + bar + 1);
  } else {
    p.key = rest;
  }
  return p;
}

// ScanLocal comes first: it fills the maps from day key to record, the free lists, the record
// counts and the copies of the slots, and the other methods look places up in these instead of
// searching the files. The writing methods keep them in step. Notes and planners pass through the
// shared notes::noteRecord and planner::dailyRecord, so a record there lasts only until the next
// read or write.
class CalendarKind : public Kind {
 public:
  const char* Suffix() const override { return ".ics"; }
  const char* StateFile() const override { return kCalendarState; }

  void ScanLocal(LocalItems& places, std::vector<std::string>& problems) override {
    state::LoadSettings();
    // The planner's first hour turns rows into hours and back, so it must be set before places are
    // chosen or labelled. If DKWARD.cfg is missing, LoadSettings leaves Settings alone and the
    // value already there is taken, not the 6 of the initializer.
    firstHour_ = state::Settings.firstHour;
    for (const char* file : {kNoteFile, kDailyFile, reminders::kReminderFile})
      if (!plat::FileExists(file)) {
        problems.push_back(std::string("there is no ") + file + " here; start the organizer here once first");
        return;
      }
    std::string error, buffer;
    noteCount_ = dailyCount_ = 0;
    if (!plat::ReadRecordsReadOnly(
            kNoteFile, notes::kNoteRecordSize,
            [&](std::uint32_t n, const std::uint8_t* bytes) {
              // Ends as one more than the last record number seen, which is the number a record
              // added at the end gets.
              noteCount_ = n + 1;
              notes::NoteRecord r;
              notes::DecodeNote(bytes, r);
              const std::string key = notes::Heading(r);
              if (key.empty()) {
                freeNotes_.push_back(n);
                return true;
              }
              int y, m, d;
              // When two records carry the same day, emplace refuses the second: the first stays
              // the day's note, and the later one is neither listed as an item nor counted as
              // free. Headings that are not a day key are passed over too.
              if (!exchange::ParseDayKey(key, y, m, d) || !notes_.emplace(key, n).second) return true;
              BodyText(r.body, kNoteColumns, kNoteRows, buffer);
              if (!buffer.empty()) places["N|" + key].hash = HashOf(buffer);
              return true;
            },
            error))
      problems.push_back(error);
    if (!plat::ReadRecordsReadOnly(
            kDailyFile, planner::kDailyRecordSize,
            [&](std::uint32_t n, const std::uint8_t* bytes) {
              dailyCount_ = n + 1;
              planner::DailyRecord r;
              planner::DecodeDaily(bytes, r);
              const std::string key = planner::Text(r.heading);
              if (key == planner::kFreeDayKey) {
                freeDaily_.push_back(n);
                return true;
              }
              int y, m, d;
              if (!exchange::ParseDayKey(key, y, m, d) || !daily_.emplace(key, n).second) return true;
              // Each row with text is an item of its own, so a planner with three filled rows
              // gives three places. Empty rows give none, which matches the 0 that HashNow returns
              // for them.
              for (int row = 0; row < planner::kDailyLines; ++row) {
                const std::string text = Trimmed(planner::Text(r.lines[row]));
                if (!text.empty()) places["P|" + key + "|" + std::to_string(row)].hash = HashOf(text);
              }
              return true;
            },
            error))
      problems.push_back(error);
    for (std::uint32_t s = 0; s < reminders::kSlots; ++s) {
      reminders::LoadSlot(s);
      // LoadSlot leaves its record in the shared noteRecord, which the next turn overwrites, so
      // each slot is copied. Later reads of reminders use these copies and not the file.
      slots_[s] = notes::noteRecord;
      if (const std::uint64_t h = SlotHash(s)) places["R|" + std::to_string(s)].hash = h;
    }
  }

  // The identifier joins the record number with the date, so the place must already be known from
  // the scan or from a Store: its record number comes from the maps, or its date from the heading
  // of its slot.
  std::string UidFor(const std::string& place) override {
    const Place p = Parse(place);
    int y = 0, m = 0, d = 0;
    exchange::ParseDayKey(p.key, y, m, d);
    if (p.type == 'N') return "happoint-" + std::to_string(notes_[p.key]) + "-" + Stamp(y, m, d) + "@deskward";
    if (p.type == 'P')
      return "hdaily-" + std::to_string(daily_[p.key]) + "-" + Stamp(y, m, d) + "-" + std::to_string(p.index) +
             "@deskward";
    int sm = 0, sd = 0;
    reminders::HeadingDate(slots_[p.index], sm, sd);
    return "hremind-" + std::to_string(p.index) + "-" + Stamp(0, sm, sd).substr(4) + "@deskward";
  }

  std::string Render(const std::string& place, const std::string& uid, const std::string* existing) override {
    const Place p = Parse(place);
    // An existing file is parsed and changed in place, so properties the organizer knows nothing
    // of stay in it. Without one, or if it holds no usable event, a new calendar with the given
    // uid and the dates of the place is built.
    icalcomponent* root = existing != nullptr ? icalparser_parse_string(existing->c_str()) : nullptr;
    icalcomponent* ev = root != nullptr ? MasterEvent(root) : nullptr;
    if (ev == nullptr) {
      if (root != nullptr) icalcomponent_free(root);
      root = icalcomponent_new_vcalendar();
      icalcomponent_add_property(root, icalproperty_new_version("2.0"));
      icalcomponent_add_property(root, icalproperty_new_prodid("-//Deskward Plus 1.6//dkward sync//EN"));
      ev = icalcomponent_new_vevent();
      icalcomponent_add_property(ev, icalproperty_new_uid(uid.c_str()));
      icalcomponent_add_component(root, ev);
      SetDates(ev, p);
    }
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    SetProperty(ev, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(now));
    if (existing != nullptr) SetProperty(ev, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(now));
    std::string summary, description;
    bool keepDescription = false;
    if (p.type == 'N') {
      const Rows rows = NoteRows(p.key);
      const icaltimetype start = icalcomponent_get_dtstart(ev);
      // Leading empty rows are passed over to find the summary. If all rows are empty, first
      // equals rows.size() and the summary is empty; the min below then keeps the start of the
      // range from passing the end.
      std::size_t first = 0;
      while (first < rows.size() && rows[first].empty()) ++first;
      summary = first < rows.size() ? rows[first] : std::string();
      if (!start.is_date && !icaltime_is_null_time(start)) {
        // A timed event held in the note: its clock leaves the summary.
        Event e = ReadStart(ev);
        const std::string clock = Clock(e.hour, e.minute);
        if (summary.rfind(clock, 0) == 0) summary.erase(0, clock.size());
        description = Utf8Lines(Rows(rows.begin() + static_cast<long>(std::min(first + 1, rows.size())), rows.end()));
      } else if (rows.size() > 1) {
        // With several rows the description repeats the first one too, as the note's full text. A
        // note of one row is all in the summary; its description stays empty, and the DESCRIPTION
        // property is then removed.
        description = Utf8Lines(rows);
      }
    } else if (p.type == 'P') {
      summary = RowText(p.key, p.index);
      // A planner row holds the summary alone. Its description lives only in the directory's file,
      // and writing an empty one here would delete it.
      keepDescription = true;
    } else {
      const notes::NoteRecord& r = slots_[p.index];
      const std::string heading = notes::Heading(r);
      const std::size_t dash = heading.find(" - ");
      // Skips the three characters of " - ": in "7/4 - Picnic" the dash text is found at 3 and the
      // summary starts at 6. A heading without it is taken whole.
      summary = dash == std::string::npos ? heading : heading.substr(dash + 3);
      description = Utf8Lines(BodyRows(r.body, kWideColumns, kWideRows));
      int m = 0, d = 0;
      reminders::HeadingDate(r, m, d);
      const icaltimetype start = icalcomponent_get_dtstart(ev);
      // The dates are rewritten only when the heading names another day, so an event that began
      // years ago keeps its first year as long as month and day agree. A heading without a
      // readable date changes nothing.
      if ((m != start.month || d != start.day) && m != 0 && d != 0) SetDates(ev, p);
    }
    SetProperty(ev, ICAL_SUMMARY_PROPERTY, icalproperty_new_summary(plat::Cp437ToUtf8(summary).c_str()));
    if (!keepDescription) {
      SetProperty(ev, ICAL_DESCRIPTION_PROPERTY,
                  description.empty() ? nullptr : icalproperty_new_description(description.c_str()));
    }
    // The _r form returns a buffer that the caller owns, so it is copied and then released with
    // libical's own function.
    char* text = icalcomponent_as_ical_string_r(root);
    std::string out = text;
    icalmemory_free_buffer(text);
    icalcomponent_free(root);
    return out;
  }

  std::string UidOf(const std::string& text) override { return ReadEvent(text).uid; }

  // Tries the places in order: a slot for a yearly event, else the planner row, else the day's
  // note. The place the event already has is accepted though it is taken, since the event itself
  // takes it. An empty result goes with a reason.
  std::string PlaceFor(const std::string& text, const std::string& current,
                       const std::function<bool(const std::string&)>& taken, std::string& reason) override {
    const Event e = ReadEvent(text);
    if (!e.reason.empty()) {
      reason = e.reason;
      return std::string();
    }
    if (e.yearly) {
      // The year 2000 is a leap year, so a yearly event on 29 February passes.
      if (!plat::IsValidDosDate(2000, e.m, e.d)) {
        reason = "a yearly event of no date of the year";
        return std::string();
      }
      if (exchange::WrapRows(e.description, kWideColumns).size() > static_cast<std::size_t>(kWideRows)) {
        reason = "a yearly event too long for a reminder";
        return std::string();
      }
      if (current.rfind("R|", 0) == 0) return current;
      for (std::uint32_t s = 0; s < reminders::kSlots; ++s) {
        const std::string p = "R|" + std::to_string(s);
        if (!taken(p)) return p;
      }
      reason = "a yearly event, and every reminder slot is taken";
      return std::string();
    }
    const std::string key = exchange::DayKeyOf(e.y, e.m, e.d);
    // With a first hour of 6, an event at 9:00 goes to row 3 and one at 5:00 gives -1, outside the
    // planner. An event that misses a condition below, or whose row is taken, is not refused but
    // goes on to the day's note.
    const int row = e.hour - firstHour_;
    if (e.timed && e.minute == 0 && row >= 0 && row < planner::kDailyLines && !e.summary.empty() &&
        e.summary.size() <= static_cast<std::size_t>(kRowChars) && e.summary.find('\n') == std::string::npos) {
      const std::string p = "P|" + key + "|" + std::to_string(row);
      if (p == current || !taken(p)) return p;
    }
    const std::string p = "N|" + key;
    if (NoteRowsOf(e).size() > static_cast<std::size_t>(kNoteRows)) {
      reason = "an event too long for a day note";
      return std::string();
    }
    if (NoteRowsOf(e).empty()) {
      reason = "an event without text";
      return std::string();
    }
    if (p == current || !taken(p)) return p;
    reason = "the note of " + key + " already holds another item";
    return std::string();
  }

  // Gives the hash the place would have after Store, so it must be built from the same form as
  // ScanLocal and HashNow use. For a planner row only the summary counts; a change in the
  // description alone leaves the hash as it was.
  std::uint64_t WouldHash(const std::string& place, const std::string& text) override {
    const Place p = Parse(place);
    const Event e = ReadEvent(text);
    if (p.type == 'N') return HashOf(Joined(NoteRowsOf(e)));
    if (p.type == 'P') return HashOf(Trimmed(e.summary));
    notes::NoteRecord r{};
    FillReminder(r, e);
    return HashOfSlot(r);
  }

  bool Store(const std::string& place, const std::string& text, std::string& error) override {
    const Place p = Parse(place);
    const Event e = ReadEvent(text);
    if (p.type == 'N') return WriteNoteRows(p.key, NoteRowsOf(e), error);
    if (p.type == 'P') return WriteRow(p.key, p.index, e.summary, error);
    // Starts from the copy of the slot, so whatever the record holds besides heading and body is
    // written back unchanged.
    notes::NoteRecord r = slots_[p.index];
    FillReminder(r, e);
    return WriteSlotRecord(p.index, r, error);
  }

  void Clear(const std::string& place) override {
    const Place p = Parse(place);
    std::string error;
    if (p.type == 'N') {
      const auto it = notes_.find(p.key);
      if (it == notes_.end()) return;
      notes::NoteRecord& r = notes::noteRecord;
      std::memset(&r, 0, sizeof r);  // as the calendar deletes a note
      WriteNoteRecord(it->second, error);
      freeNotes_.push_back(it->second);
      // WriteNoteRows takes the highest free record from the back and ScanLocal lists them in the
      // order read, so the list has to be sorted again after a number is added.
      std::sort(freeNotes_.begin(), freeNotes_.end());
      notes_.erase(it);
    } else if (p.type == 'P') {
      // An empty text blanks the row. The planner record itself stays, even when this was its last
      // filled row.
      WriteRow(p.key, p.index, std::string(), error);
    } else {
      notes::NoteRecord r{};
      notes::SetHeading(r, std::string(30, ' '));  // as the reminders delete one
      WriteSlotRecord(p.index, r, error);
    }
  }

  // Adds the event's text below the organizer's own, or returns false and leaves both as they were
  // if it does not fit. A note of 10 rows can take 5 more: 10 + 1 + 5 = 16, while a sixth would
  // make 17.
  bool Merge(const std::string& place, const std::string& text) override {
    const Place p = Parse(place);
    const Event e = ReadEvent(text);
    std::string error;
    if (p.type == 'N') {
      Rows rows = NoteRows(p.key);
      rows.push_back(kOtherSide);
      for (const std::string& r : NoteRowsOf(e)) rows.push_back(r);
      if (rows.size() > static_cast<std::size_t>(kNoteRows)) return false;
      return WriteNoteRows(p.key, rows, error);
    }
    if (p.type == 'R') {
      notes::NoteRecord r = slots_[p.index];
      Rows rows = BodyRows(r.body, kWideColumns, kWideRows);
      rows.push_back(kOtherSide);
      // The slot keeps its own heading, so the other side's date and summary go into the body as
      // rows; otherwise they would be lost.
      for (const std::string& row : exchange::WrapRows(ReminderHeading(e), kWideColumns)) rows.push_back(row);
      for (const std::string& row : exchange::WrapRows(e.description, kWideColumns)) rows.push_back(row);
      if (rows.size() > static_cast<std::size_t>(kWideRows)) return false;
      PutRows(r, rows, kWideColumns);
      return WriteSlotRecord(p.index, r, error);
    }
    return false;  // a planner row has no room for a second text
  }

  // 0 means that the place holds nothing now. Notes and planner rows are looked up through the
  // maps, reminders in the copies of the slots.
  std::uint64_t HashNow(const std::string& place) override {
    const Place p = Parse(place);
    if (p.type == 'N') {
      const Rows rows = NoteRows(p.key);
      return rows.empty() ? 0 : HashOf(Joined(rows));
    }
    if (p.type == 'P') {
      const std::string t = RowText(p.key, p.index);
      return t.empty() ? 0 : HashOf(t);
    }
    return SlotHash(static_cast<std::uint32_t>(p.index));
  }

  std::string Label(const std::string& place) override {
    const Place p = Parse(place);
    if (p.type == 'N') return "the note of " + p.key;
    if (p.type == 'P') return "the " + std::to_string(firstHour_ + p.index) + ":00 row of the planner of " + p.key;
    return "reminder " + std::to_string(p.index + 1);
  }

 private:
  // Removes all properties of the kind before adding, so the event never ends with two of them. A
  // null value only removes. The value passes to the event, which frees it with the tree.
  static void SetProperty(icalcomponent* ev, icalproperty_kind kind, icalproperty* value) {
    while (icalproperty* old = icalcomponent_get_first_property(ev, kind)) {
      icalcomponent_remove_property(ev, old);
      icalproperty_free(old);
    }
    if (value != nullptr) icalcomponent_add_property(ev, value);
  }

  // Writes the event out as text inside a small calendar, so that ReadEvent can work out its local
  // hour and minute and that conversion exists once.
  static Event ReadStart(icalcomponent* ev) {
    char* text = icalcomponent_as_ical_string_r(ev);
    Event e = ReadEvent(std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + text + "END:VCALENDAR\r\n");
    icalmemory_free_buffer(text);
    return e;
  }

  // The dates of a new event of the place (and of a reminder whose heading
  // names another day).
  void SetDates(icalcomponent* ev, const Place& p) {
    int y = 0, m = 0, d = 0;
    icaltimetype start = icaltime_null_date(), end;
    if (p.type == 'R') {
      reminders::HeadingDate(slots_[p.index], m, d);
      // Looks for the first year, from this one, in which the day exists: a reminder for 2/29 made
      // in 2025 starts in 2028. The bound of 8 years ends the search for a day that no year has.
      y = plat::GetDate().year;
      while (y < plat::GetDate().year + 8 && !plat::IsValidDosDate(y, m, d)) ++y;
    } else {
      exchange::ParseDayKey(p.key, y, m, d);
    }
    start.year = y;
    start.month = m;
    start.day = d;
    end = start;
    if (p.type == 'P') {
      // icaltime_null_date gives a date without a clock, so a planner row has to switch is_date
      // off and set the time itself. Normalizing carries an hour past 23 into the next day: 25
      // becomes 1:00 on the day after.
      start.is_date = 0;
      start.hour = firstHour_ + p.index;
      start.minute = start.second = 0;
      start = icaltime_normalize(start);
      end = start;
      icaltime_adjust(&end, 0, 1, 0, 0);
    } else {
      // The end of an all-day event is exclusive in iCalendar, so an event of one day ends on the
      // following date.
      icaltime_adjust(&end, 1, 0, 0, 0);
    }
    SetProperty(ev, ICAL_DTSTART_PROPERTY, icalproperty_new_dtstart(start));
    SetProperty(ev, ICAL_DTEND_PROPERTY, icalproperty_new_dtend(end));
    // An event may carry DTEND or DURATION but not both, so a duration from the existing file has
    // to go once an end is set.
    SetProperty(ev, ICAL_DURATION_PROPERTY, nullptr);
    if (p.type == 'R')
      SetProperty(ev, ICAL_RRULE_PROPERTY, icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY")));
  }

  static void FillReminder(notes::NoteRecord& r, const Event& e) {
    notes::SetHeading(r, ReminderHeading(e));
    PutRows(r, exchange::WrapRows(e.description, kWideColumns), kWideColumns);
  }

  static std::uint64_t HashOfSlot(const notes::NoteRecord& r) {
    const std::string heading = notes::Heading(r);
    // A slot counts as empty by its heading alone, whatever its body holds; Clear relies on this
    // when it writes a heading of 30 blanks. The heading is part of the hash, so moving a reminder
    // to another day counts as a change.
    if (heading.find_first_not_of(' ') == std::string::npos) return 0;
    return HashOf(heading + "\n" + Joined(BodyRows(r.body, kWideColumns, kWideRows)));
  }
  std::uint64_t SlotHash(std::uint32_t s) const { return HashOfSlot(slots_[s]); }

  // Leaves the record in notes::noteRecord. The I/O result is fetched once beforehand so that an
  // older failure is not taken for this one, and the result that counts is taken before the file
  // is closed.
  bool ReadNoteRecord(std::uint32_t n) {
    plat::IoResult();
    notes::OpenNoteFile(kNoteFile);
    notes::ReadNote(n);
    const bool ok = plat::IoResult() == 0;
    notes::CloseNoteFile();
    plat::IoResult();
    return ok;
  }

  Rows NoteRows(const std::string& key) {
    const auto it = notes_.find(key);
    if (it == notes_.end() || !ReadNoteRecord(it->second)) return Rows();
    return BodyRows(notes::noteRecord.body, kNoteColumns, kNoteRows);
  }

  // Writes what notes::noteRecord holds at that moment, so the caller fills it first and reads no
  // other record in between.
  bool WriteNoteRecord(std::uint32_t n, std::string& error) {
    plat::IoResult();
    if (!plat::FileExists(kNoteFile)) {
      error = std::string("there is no ") + kNoteFile + " in this directory";
      return false;
    }
    notes::OpenNoteFile(kNoteFile);
    notes::WriteNote(n);  // a failure ends the run with the error report
    notes::CloseNoteFile();
    plat::IoResult();
    return true;
  }

  // The day's note holds the rows (made, as the calendar's Add does, in the
  // highest free record, else at the end).
  bool WriteNoteRows(const std::string& key, const Rows& rows, std::string& error) {
    const auto it = notes_.find(key);
    std::uint32_t n;
    if (it != notes_.end()) {
      n = it->second;
      if (!ReadNoteRecord(n)) {
        error = std::string("cannot read ") + kNoteFile;
        return false;
      }
    } else {
      // An existing note was read above, so the rest of its record survives the new rows. A new
      // one starts from zeros with the day key as heading, in a record that is free or one past
      // the end.
      n = freeNotes_.empty() ? noteCount_ : freeNotes_.back();
      std::memset(&notes::noteRecord, 0, sizeof notes::noteRecord);
      notes::SetHeading(notes::noteRecord, key);
    }
    PutRows(notes::noteRecord, rows, kNoteColumns);
    if (!WriteNoteRecord(n, error)) return false;
    if (it == notes_.end()) {
      // Free records lie below noteCount_, so equality means the note was added at the end. The
      // lists change only after the write has succeeded; a failed one leaves the record free.
      if (n == noteCount_) {
        ++noteCount_;
      } else {
        freeNotes_.pop_back();
      }
      notes_[key] = n;
    }
    return true;
  }

  bool ReadDailyRecord(std::uint32_t n) {
    plat::IoResult();
    planner::OpenDailyFile(kDailyFile);
    planner::ReadDaily(n);
    const bool ok = plat::IoResult() == 0;
    planner::CloseDailyFile();
    plat::IoResult();
    return ok;
  }

  std::string RowText(const std::string& key, int row) {
    const auto it = daily_.find(key);
    if (it == daily_.end()) return std::string();
    // The rows of one day are usually asked for one after another, so the last planner read is
    // kept and the file is opened once for them. A copy is needed because planner::dailyRecord is
    // shared.
    if (cachedDaily_ != it->second) {
      if (!ReadDailyRecord(it->second)) return std::string();
      cached_ = planner::dailyRecord;
      cachedDaily_ = it->second;
    }
    return Trimmed(planner::Text(cached_.lines[row]));
  }

  // The row of the day's planner holds the text (the planner made, as the
  // calendar makes one, in the lowest free record, else at the end).
  bool WriteRow(const std::string& key, int row, const std::string& text, std::string& error) {
    if (!plat::FileExists(kDailyFile)) {
      error = std::string("there is no ") + kDailyFile + " in this directory";
      return false;
    }
    const auto it = daily_.find(key);
    std::uint32_t n;
    if (it != daily_.end()) {
      n = it->second;
      if (!ReadDailyRecord(n)) {
        error = std::string("cannot read ") + kDailyFile;
        return false;
      }
    } else {
      // Clearing a row of a day without a planner has nothing to do, and must not create an empty
      // planner.
      if (text.empty()) return true;
      // The front is the lowest free record as the scan lists them in file order; erasing from the
      // front below keeps that order.
      n = freeDaily_.empty() ? dailyCount_ : freeDaily_.front();
      planner::dailyRecord = planner::DailyRecord{};
      planner::SetText(planner::dailyRecord.heading, key);
    }
    // Nothing of the old text stays behind a shorter one.
    std::memset(&planner::dailyRecord.lines[row], 0, sizeof planner::dailyRecord.lines[row]);
    planner::SetText(planner::dailyRecord.lines[row], text.substr(0, kRowChars));
    plat::IoResult();
    planner::OpenDailyFile(kDailyFile);
    planner::WriteDaily(n);
    planner::CloseDailyFile();
    plat::IoResult();
    // The cached planner may be the one just written. UINT32_MAX matches no record in use, so the
    // next RowText reads the file again.
    cachedDaily_ = UINT32_MAX;
    if (it == daily_.end()) {
      if (n == dailyCount_) {
        ++dailyCount_;
      } else {
        freeDaily_.erase(freeDaily_.begin());
      }
      daily_[key] = n;
    }
    return true;
  }

  bool WriteSlotRecord(int slot, const notes::NoteRecord& r, std::string& error) {
    if (!plat::FileExists(reminders::kReminderFile)) {
      error = std::string("there is no ") + reminders::kReminderFile + " in this directory";
      return false;
    }
    // The slot is written from the shared noteRecord. The copy in slots_ is then renewed, because
    // Render and SlotHash read it and would otherwise still see the old reminder.
    notes::noteRecord = r;
    reminders::WriteSlot(static_cast<std::uint32_t>(slot));
    slots_[slot] = r;
    return true;
  }

  int firstHour_ = 6;
  std::unordered_map<std::string, std::uint32_t> notes_, daily_;  // the record of each day key
  std::vector<std::uint32_t> freeNotes_, freeDaily_;
  std::uint32_t noteCount_ = 0, dailyCount_ = 0;
  notes::NoteRecord slots_[reminders::kSlots] = {};
  planner::DailyRecord cached_{};
  std::uint32_t cachedDaily_ = UINT32_MAX;
};

}  // namespace

// The class stays private to this file; callers work with it through Kind and own the object.
std::unique_ptr<Kind> MakeCalendarKind() { return std::make_unique<CalendarKind>(); }

}  // namespace itemsync
