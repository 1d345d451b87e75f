// The --today command: read the day, print it or notify it.
#include "exchange/today_run.h"

#include <cstdlib>
#include <vector>

#include "exchange/cli.h"
#include "exchange/today.h"
#include "platform/core/clock.h"
#include "platform/core/cmdline.h"
#include "platform/devices/notify.h"
#include "platform/host/datahome.h"
#include "records/dates.h"

namespace exchange {

namespace {


// One notification per section, titled like it; a summary without sections gives an empty list.
std::vector<plat::Notification> AsNotifications(const DaySummary& s) {
  std::vector<plat::Notification> items;
  for (const DaySummary::Section& section : s.sections) {
    std::string body;
    // The line end goes before each line but the first: "a" and "b" become "a\nb", with none at
    // the end.
    for (const std::string& line : section.lines) body += (body.empty() ? "" : "\n") + line;
    items.push_back({section.title, body});
  }
  return items;
}

}  // namespace

// Settles the day first, then has SummariseDay read the files, and only then chooses between
// printing and notifying, so both show the same content.
int RunToday(const TodayRequest& request, std::FILE* out, std::FILE* err) {
  int year = 0;
  int month = 0;
  int day = 0;
  // A program started from the calendar is given the calendar's day; the
  // summary then speaks of that day, as the program's other views do.
  const char* moved = std::getenv("DKWARD_DATE");
  // An explicit date wins over DKWARD_DATE, which wins over the clock. A malformed --date ends the
  // run with 2, while a malformed DKWARD_DATE is passed over for the clock's date.
  if (!request.date.empty()) {
    if (!ParseIsoDate(request.date, year, month, day)) {
      std::fprintf(err, "dkward: --date wants a date of the form YYYY-MM-DD, not \"%s\"\n", request.date.c_str());
      return 2;
    }
  } else if (moved == nullptr || !ParseIsoDate(moved, year, month, day)) {
    const plat::DosDate d = plat::GetDate();
    year = d.year;
    month = d.month;
    day = d.day;
  }
  const DaySummary summary = SummariseDay(year, month, day);
  // Problems go to err, so that out carries nothing but the summary, and the sections that could
  // be read are still shown.
  for (const std::string& problem : summary.problems) std::fprintf(err, "dkward: %s\n", problem.c_str());
  if (!request.notify) {
    const std::string text = FormatSummary(summary);
    return WriteOutput(out, text, "dkward", err) ? 0 : kExitWriteFailed;
  }
  std::string error;
  const int result = plat::Notify(AsNotifications(summary), error);
  // Having no service at all is told apart from a failed notification: it ends with 1, the other
  // is reported and still ends with 0.
  if (result == plat::kNoNotificationService) {
    std::fprintf(err, "dkward: %s\n", error.c_str());
    return 1;
  }
  if (result != 0) std::fprintf(err, "dkward: a notification could not be shown: %s\n", error.c_str());
  return 0;
}

int TodayMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  static const plat::CmdUsage kUsage = {
      "dkward",
      "--today [--notify] [--date YYYY-MM-DD] [--data-dir DIR | --home]",
      "Prints what the start-up would remind of on a day: the reminder, the day's\n"
      "appointment note, the daily planner rows and the note pad.",
      {{"today", 0, nullptr, "print the day's summary and open no window"},
       {"notify", 0, nullptr, "show it as desktop notifications instead"},
       {"date", 0, "YYYY-MM-DD", "the day to summarise instead of today"},
       plat::kDataDirOption,
       plat::kHomeOption},
  };
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, kUsage);
  // A code of zero or more means the command line has already settled the outcome, so no directory
  // is entered and no file read.
  if (line.exitCode >= 0) return FinishOn(line, out, err);
  // Has to precede RunToday, which reads the data files from the current directory.
  if (!plat::EnterChosenDirectory(line, "dkward")) return 2;
  TodayRequest request;
  // An empty date makes RunToday look to DKWARD_DATE and then the clock.
  request.date = line.Value("date");
  request.notify = line.Has("notify");
  return RunToday(request, out, err);
}

}  // namespace exchange
