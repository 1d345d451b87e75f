// iCalendar export of the day notes, planner rows and reminders, and import
// of events into the day notes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Days as year*10000 + month*100 + day; 0 leaves that end open.
struct DayRange {
  int from = 0;
  int to = 0;
};

struct ExportResult {
  std::string ics;
  std::vector<std::string> problems;  // skipped items and unreadable files
};

// Reads HAPPOINT.DAT, HDAILY.DAT, HREMIND.DAT and DKWARD.cfg of the current
// directory without writing them. `thisYear` places the yearly reminders
// when the range has no start. The whole calendar in `ics`.
ExportResult ExportCalendar(const DayRange& range, int thisYear);
// The same, handed to `write` piece by piece as it is made (`ics` stays
// empty): what the export holds at once is one event, not the calendar.
using CalendarWriter = std::function<void(std::string_view)>;
ExportResult ExportCalendar(const DayRange& range, int thisYear, const CalendarWriter& write);

struct ImportResult {
  std::vector<std::string> changes;   // one line per event added (or, dry, to be added)
  std::vector<std::string> problems;  // events reported and not imported, replaced characters
  bool readable = true;               // false when the text is not an iCalendar object
};

// Appends each event's text to the day note of its date in HAPPOINT.DAT,
// making the note as the calendar's Add does when the day has none. With
// `dryRun` nothing is written.
ImportResult ImportCalendar(const std::string& icsText, bool dryRun);

// The rows of `text` (UTF-8 converted to code page 437) for a note of
// `width` columns: one or more rows per line, broken at spaces.
std::vector<std::string> WrapRows(const std::string& cp437Text, int width);

}  // namespace exchange
