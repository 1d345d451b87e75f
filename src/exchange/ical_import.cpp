// iCalendar import: each event's text appended to the day note of its date.
#include <libical/ical.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "exchange/daynotes.h"
#include "exchange/ical.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "records/dates.h"

namespace exchange {

namespace {

std::string PropertyText(icalcomponent* ev, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(ev, kind);
  if (p == nullptr) return std::string();
  const char* v = nullptr;
  if (kind == ICAL_SUMMARY_PROPERTY) v = icalproperty_get_summary(p);
  if (kind == ICAL_DESCRIPTION_PROPERTY) v = icalproperty_get_description(p);
  return v != nullptr ? v : "";
}

// The local date of the event's start, and its time when it has one.
bool StartOf(icalcomponent* ev, int& y, int& m, int& d, std::string& clock) {
  if (icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY) == nullptr) return false;
  // The calendar's own VTIMEZONE, else the zone the TZID names in the
  // system's zone data; a time with neither is the local wall time.
  icaltimetype t = icalcomponent_get_dtstart(ev);
  if (icaltime_is_null_time(t)) return false;
  if (!t.is_date && (icaltime_is_utc(t) || t.zone != nullptr)) {
    const std::time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    localtime_r(&when, &local);
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
  }
  y = t.year;
  m = t.month;
  d = t.day;
  if (!t.is_date) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d:%02d ", t.hour, t.minute);
    clock = s;
  }
  return true;
}

// The event's text: the description when it begins with the summary (as our
// own export writes it), else the summary and then the description.
std::string TextOf(icalcomponent* ev, const std::string& clock) {
  const std::string summary = PropertyText(ev, ICAL_SUMMARY_PROPERTY);
  const std::string description = PropertyText(ev, ICAL_DESCRIPTION_PROPERTY);
  std::string first;
  for (std::size_t at = 0; at <= description.size();) {
    const std::size_t nl = description.find('\n', at);
    first = description.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!first.empty() || nl == std::string::npos) break;
    at = nl + 1;
  }
  if (!description.empty() && first == summary && clock.empty()) return description;
  std::string text = clock + summary;
  if (!description.empty() && description != summary) text += "\n" + description;
  return text;
}

}  // namespace

std::vector<std::string> WrapRows(const std::string& text, int width) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t nl = text.find('\n', at);
    std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) rows.emplace_back();
    while (!line.empty()) {
      if (static_cast<int>(line.size()) <= width) {
        rows.push_back(line);
        break;
      }
      std::size_t cut = line.rfind(' ', static_cast<std::size_t>(width));
      if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(width);
      rows.push_back(line.substr(0, cut));
      line.erase(0, cut);
      line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

ImportResult ImportCalendar(const std::string& icsText, bool dryRun) {
  ImportResult result;
  icalcomponent* root = icalparser_parse_string(icsText.c_str());
  if (root == nullptr) {
    result.readable = false;
    return result;
  }
  // Events by day, in the file's order within a day.
  struct Pending {
    std::vector<std::string> rows;
    std::string summary;
    int unmapped = 0;
  };
  std::map<std::string, std::vector<Pending>> byDay;
  std::vector<std::string> order;
  const auto visit = [&](icalcomponent* ev) {
    int y = 0, m = 0, d = 0;
    std::string clock;
    const std::string summary = PropertyText(ev, ICAL_SUMMARY_PROPERTY);
    if (!StartOf(ev, y, m, d, clock)) {
      result.problems.push_back("an event without a start date was skipped: " + summary);
      return;
    }
    if (!plat::IsValidDosDate(y, m, d)) {
      result.problems.push_back("an event outside the years 1980-2099 was skipped: " + summary);
      return;
    }
    int unmapped = 0;
    const std::string text = plat::Utf8ToCp437(TextOf(ev, clock), '?', unmapped);
    const std::string key = DayKeyOf(y, m, d);
    std::vector<std::string> rows = WrapRows(text, kDayNoteColumns);
    if (rows.empty()) return;
    if (byDay.find(key) == byDay.end()) order.push_back(key);
    byDay[key].push_back({std::move(rows), summary, unmapped});
  };
  if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
    visit(root);
  } else {
    for (icalcomponent* ev = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); ev != nullptr;
         ev = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
      visit(ev);
  }
  icalcomponent_free(root);
  DayNotes notes = LoadDayNotes();
  plat::SaveBatch save;  // the whole import is one save: one flush at its end
  for (const std::string& key : order)
    for (const Pending& event : byDay[key]) {
      const AppendOutcome outcome = AppendToDayNote(notes, key, event.rows, dryRun);
      const std::string first = plat::Cp437ToUtf8(event.rows.front());
      if (outcome == AppendOutcome::kAdded)
        result.changes.push_back((dryRun ? "would add to " : "added to ") + key + ": " + first);
      // Replaced characters are told of only for text that goes into a note.
      if (outcome == AppendOutcome::kAdded && event.unmapped > 0)
        result.problems.push_back(std::to_string(event.unmapped) +
                                  " character(s) with no code page 437 form shown as ? in \"" + event.summary +
                                  "\" on " + key);
      if (outcome == AppendOutcome::kTooLong)
        result.problems.push_back("\"" + first + "\" does not fit the note of " + key + " and was not imported");
    }
  save.Finish();
  return result;
}

}  // namespace exchange
