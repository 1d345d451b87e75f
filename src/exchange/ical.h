// iCalendar export of the day notes, planner rows and reminders, and import
// of events into the day notes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/placement.h"

namespace plat {
class FileText;
}  // namespace plat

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

struct ImportOptions {
  bool dryRun = false;  // decide everything, write nothing
  int expandFrom = 0;   // with a range (days as in DayRange), every date of a
  int expandTo = 0;     // repeating event in it; 0: the first date only
  bool libraryOnly = false;  // the whole text parsed at once by the library, as the tests compare
};

struct ImportResult {
  std::vector<std::string> changes;   // one line per event added (or, dry, to be added)
  std::vector<std::string> problems;  // events skipped or changed on the way, replaced characters
  bool readable = true;               // false when the text holds no iCalendar object
  int calendars = 0, events = 0, todos = 0, journals = 0;  // what the file holds
  int added = 0, alreadyThere = 0;
  std::string failure;  // a data file that could not be written; the changes are those made before it
};

// The events of every calendar of the text, in the file's order: dates
// checked (what cannot be kept is told in result.problems), a repeating event
// reduced to its first date or expanded over the range. Reads no file.
std::vector<IncomingEvent> ReadCalendar(const std::string& icsText, const ImportOptions& options,
                                        ImportResult& result);

// Places each event of every calendar of the text (see placement.h) in the
// day notes, the planner or the reminders of the current directory.
ImportResult ImportCalendar(std::string icsText, const ImportOptions& options);
// The same from a file read whole, let go of once it is read.
ImportResult ImportCalendar(plat::FileText& icsText, const ImportOptions& options);

}  // namespace exchange
