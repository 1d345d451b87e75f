// dkical: the calendar to and from iCalendar files.
#include "exchange/ical_cli.h"

#include <string>

#include "exchange/cli.h"
#include "exchange/ical.h"
#include "platform/core/clock.h"
#include "platform/core/cmdline.h"
#include "platform/host/datahome.h"
#include "platform/host/datalock.h"
#include "records/dates.h"

namespace exchange {

namespace {

const plat::CmdUsage kUsage = {
    "dkical",
    "export [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--data-dir DIR | --home] > calendar.ics\n"
    "  or:  dkical import [--dry-run] [--wait] [--data-dir DIR | --home] calendar.ics\n"
    "  or:  dkical sync [--wait] [--data-dir DIR | --home] CALENDAR-DIR",
    "Exports the day notes, the daily planner rows and the reminders as iCalendar\n"
    "events, or adds the events of a file to the day notes of their dates.",
    {{"from", 0, "YYYY-MM-DD", "export: the first day"},
     {"to", 0, "YYYY-MM-DD", "export: the last day"},
     {"dry-run", 'n', nullptr, "import: tell what would change and write nothing"},
     plat::kWaitOption,
     plat::kDataDirOption,
     plat::kHomeOption},
    2,
};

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
  const ExportResult result = ExportCalendar(range, plat::GetDate().year);
  Report(result.problems, err, "dkical: ");
  std::fwrite(result.ics.data(), 1, result.ics.size(), out);
  return 0;
}

int Import(const plat::CmdLine& line, std::FILE* out, std::FILE* err) {
  std::string text;
  if (!ReadInputFile(line.args[1], text, "dkical", err)) return 1;
  if (!plat::EnterChosenDirectory(line, "dkical")) return 2;
  const bool dry = line.Has("dry-run");
  if (!dry && !plat::LockForWriting("dkical", line.Has("wait"), err)) return plat::kExitLocked;
  const ImportResult result = ImportCalendar(text, line.Has("dry-run"));
  if (!result.readable) {
    std::fprintf(err, "dkical: %s holds no iCalendar data\n", line.args[1].c_str());
    return 1;
  }
  Report(result.changes, out, "");
  Report(result.problems, err, "dkical: ");
  return 0;
}

}  // namespace

int IcalMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, kUsage);
  if (line.exitCode >= 0) return FinishOn(line, out, err);
  const std::string verb = line.args.empty() ? "" : line.args[0];
  if (verb == "export" && line.args.size() == 1 && !line.Has("dry-run") && !line.Has("wait")) return Export(line, out, err);
  if (verb == "import" && line.args.size() == 2 && !line.Has("from") && !line.Has("to")) return Import(line, out, err);
  return UsageMistake("dkical", err);
}

}  // namespace exchange
