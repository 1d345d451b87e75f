// dkical: the calendar to and from iCalendar files.
#include "exchange/ical_cli.h"

#include <string>
#include <utility>

#include "exchange/cli.h"
#include "exchange/ical.h"
#include "platform/core/clock.h"
#include "platform/core/cmdline.h"
#include "platform/host/datahome.h"
#include "platform/host/datalock.h"
#include "records/dates.h"

namespace exchange {

namespace {

// Runs the dkical command line: IcalMain parses it with kUsage and chooses Export or Import by the
// verb, the number of arguments and the options given. Dates are checked before the data directory
// is entered, and Import reads its input file before that too. Import then takes the write lock,
// unless it is a dry run, and only after that calls ImportCalendar. Calendar text and change lines
// go to `out`, problems to `err`, so a redirected export does not mix the two.
const plat::CmdUsage kUsage = {
    "dkical",
    "export [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--data-dir DIR | --home] > calendar.ics\n"
    "  or:  dkical import [--dry-run] [--expand FROM..TO] [--wait] [--data-dir DIR | --home] calendar.ics\n"
    "  or:  dkical sync [--wait] [--data-dir DIR | --home] CALENDAR-DIR",
    "Exports the day notes, the daily planner rows and the reminders as iCalendar\n"
    "events, or puts the events of a file into the day notes, planner rows and\n"
    "reminders where they belong.",
    {{"from", 0, "YYYY-MM-DD", "export: the first day"},
     {"to", 0, "YYYY-MM-DD", "export: the last day"},
     {"dry-run", 'n', nullptr, "import: tell what would change and write nothing"},
     {"expand", 0, "FROM..TO", "import: every date of a repeating event from FROM to TO (YYYY-MM-DD)"},
     plat::kWaitOption,
     plat::kDataDirOption,
     plat::kHomeOption},
    2,
};

// An empty text succeeds and leaves `day` as it was, which for the callers is 0, an open end.
// 1994-03-07 becomes 19940307, so days compare as plain numbers.
bool DayOption(const std::string& text, int& day, std::FILE* err) {
  if (text.empty()) return true;
  int y, m, d;
  if (!ParseIsoDate(text, y, m, d)) {
    std::fprintf(err, "dkical: a date of the form YYYY-MM-DD is needed, not \"%s\"\n", text.c_str());
    return false;
  }
  day = y * 10000 + m * 100 + d;
  return true;
}

int Export(const plat::CmdLine& line, std::FILE* out, std::FILE* err) {
  DayRange range;
  if (!DayOption(line.Value("from"), range.from, err) || !DayOption(line.Value("to"), range.to, err)) return 2;
  if (!plat::EnterChosenDirectory(line, "dkical")) return 2;
  CheckedOutput stream{out};
  // Text goes out while the export is still running. A failed write does not stop it; the stream
  // keeps the error, and Finish reports it after the problems.
  const ExportResult result =
      ExportCalendar(range, plat::GetDate().year, [&](std::string_view text) { stream.Write(text); });
  Report(result.problems, err, "dkical: ");
  return stream.Finish("dkical", err) ? 0 : kExitWriteFailed;
}

// Why a file gave nothing to import, for the user.
std::string NothingBecause(const ImportResult& r) {
  // The cases run from the narrowest to the widest: 0 events with 2 to-dos takes the second
  // message, 3 events of which none was taken the last.
  if (r.events == 0 && r.todos == 0 && r.journals > 0)
    return "holds only journal entries (VJOURNAL), and no events or to-dos to import";
  if (r.events == 0 && r.todos > 0) return "holds no events, and none of its to-dos could be taken";
  if (r.events == 0) return "holds no events (VEVENT) or to-dos (VTODO)";
  return "holds no event that could be imported";
}

int Import(const plat::CmdLine& line, std::FILE* out, std::FILE* err) {
  ImportOptions options;
  options.dryRun = line.Has("dry-run");
  if (line.Has("expand")) {
    const std::string range = line.Value("expand");
    const std::size_t dots = range.find("..");
    // DayOption accepts an empty half, so the last two tests are needed: "..1994-03-31" leaves
    // expandFrom at 0, and "1994-03-01.." leaves expandTo at 0, below expandFrom.
    if (dots == std::string::npos || !DayOption(range.substr(0, dots), options.expandFrom, err) ||
        !DayOption(range.substr(dots + 2), options.expandTo, err) || options.expandFrom == 0 ||
        options.expandTo < options.expandFrom) {
      std::fprintf(err, "dkical: --expand wants FROM..TO, two dates YYYY-MM-DD, the first not after the second\n");
      return 2;
    }
  }
  const std::string& file = line.args[1];
  plat::FileText text;
  if (!ReadInputFile(file, text, "dkical", err)) return 1;
  if (!plat::EnterChosenDirectory(line, "dkical")) return 2;
  if (!options.dryRun && !plat::LockForWriting("dkical", line.Has("wait"), err)) return plat::kExitLocked;
  const ImportResult result = ImportCalendar(text, options);
  if (!result.readable) {
    std::fprintf(err, "dkical: %s holds no iCalendar data (no BEGIN:VCALENDAR)\n", file.c_str());
    return 1;
  }
  std::string changes;
  for (const std::string& c : result.changes) changes += c + "\n";
  // Printed before the failure is looked at, because the changes made up to then are in the data
  // files. A failed output is only remembered here, so that the problems still get reported.
  const bool written = WriteOutput(out, changes, "dkical", err);
  Report(result.problems, err, "dkical: ");
  if (!result.failure.empty()) {
    std::fprintf(err, "dkical: %s\n", result.failure.c_str());
    std::fprintf(err, "dkical: %d event(s) were written before the failure (listed above), nothing after it\n",
                 result.added);
    return kExitWriteFailed;
  }
  // Events that were already there count as success: added 0 with alreadyThere 5 prints no error
  // and ends with 0.
  if (result.added == 0 && result.alreadyThere == 0) {
    std::fprintf(err, "dkical: %s %s; nothing was imported\n", file.c_str(), NothingBecause(result).c_str());
    return 1;
  }
  return written ? 0 : kExitWriteFailed;
}

}  // namespace

int IcalMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, kUsage);
  // An exit code of 0 or more means that the parse has settled the run, as for help or a mistake;
  // a negative one means go on.
  if (line.exitCode >= 0) return FinishOn(line, out, err);
  const std::string verb = line.args.empty() ? "" : line.args[0];
  // An option of the other verb fails the test and ends in UsageMistake instead of being ignored,
  // as does a missing verb, which is read as "".
  if (verb == "export" && line.args.size() == 1 && !line.Has("dry-run") && !line.Has("wait") && !line.Has("expand")) return Export(line, out, err);
  if (verb == "import" && line.args.size() == 2 && !line.Has("from") && !line.Has("to")) return Import(line, out, err);
  return UsageMistake("dkical", err);
}

}  // namespace exchange
