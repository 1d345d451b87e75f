// dkical: the calendar to and from iCalendar files.
#include "exchange/ical_cli.h"

#include <string>
#include <vector>

#include "exchange/cli.h"
#include "exchange/ical.h"
#include "exchange/today_run.h"
#include "platform/clock.h"

namespace exchange {

namespace {

constexpr const char* kUsage =
    "Usage: dkical export [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--data-dir DIR] > calendar.ics\n"
    "       dkical import [--dry-run] [--data-dir DIR] calendar.ics\n"
    "Exports the day notes, the daily planner rows and the reminders as iCalendar\n"
    "events, or adds the events of a file to the day notes of their dates.\n";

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

int Export(int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<CliOption> options = {{"--from", true, ""}, {"--to", true, ""}, {"--data-dir", true, ""}};
  std::vector<std::string> operands;
  if (!ReadOptions(argc, argv, 2, options, operands, "dkical", err)) return 2;
  if (!operands.empty()) {
    std::fprintf(err, "dkical: export takes no file: %s\n", operands[0].c_str());
    return 2;
  }
  DayRange range;
  if (!DayOption(OptionValue(options, "--from"), range.from, err)) return 2;
  if (!DayOption(OptionValue(options, "--to"), range.to, err)) return 2;
  if (!EnterDataDir(OptionValue(options, "--data-dir"), "dkical", err)) return 2;
  const ExportResult result = ExportCalendar(range, plat::GetDate().year);
  for (const std::string& p : result.problems) std::fprintf(err, "dkical: %s\n", p.c_str());
  std::fwrite(result.ics.data(), 1, result.ics.size(), out);
  return 0;
}

int Import(int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<CliOption> options = {{"--dry-run", false, ""}, {"--data-dir", true, ""}};
  std::vector<std::string> operands;
  if (!ReadOptions(argc, argv, 2, options, operands, "dkical", err)) return 2;
  if (operands.size() != 1) {
    std::fprintf(err, "dkical: import takes one .ics file\n");
    return 2;
  }
  std::string text;
  if (!ReadInputFile(operands[0], text, "dkical", err)) return 1;
  if (!EnterDataDir(OptionValue(options, "--data-dir"), "dkical", err)) return 2;
  const ImportResult result = ImportCalendar(text, !OptionValue(options, "--dry-run").empty());
  if (!result.readable) {
    std::fprintf(err, "dkical: %s holds no iCalendar data\n", operands[0].c_str());
    return 1;
  }
  for (const std::string& c : result.changes) std::fprintf(out, "%s\n", c.c_str());
  for (const std::string& p : result.problems) std::fprintf(err, "dkical: %s\n", p.c_str());
  return 0;
}

}  // namespace

int IcalMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "--help" || verb == "-h") {
    std::fputs(kUsage, out);
    return 0;
  }
  if (verb == "--version") {
    std::fputs("dkical (Deskward Plus) 1.6\n", out);
    return 0;
  }
  if (verb == "export") return Export(argc, argv, out, err);
  if (verb == "import") return Import(argc, argv, out, err);
  std::fprintf(err, verb.empty() ? "dkical: export or import?\n%s" : "dkical: unknown command\n%s", kUsage);
  return 2;
}

}  // namespace exchange
