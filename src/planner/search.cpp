// The record searches over HDAILY.DAT and the making of a day's record.
#include <string>

#include "planner/dailyrec.h"
#include "planner/planner.h"
#include "platform/files.h"
#include "ui/widgets.h"

namespace planner {

std::uint32_t plannerRecord = 0;
std::uint8_t plannerFound = 0;
int plannerRow = 0;
std::string todayKey;

namespace {

bool IsFree(const std::string& heading) { return heading.empty() || heading == "XXX"; }

// Reads records 0 .. dailyCount - 1 until `matches` holds for a heading. A
// read that fails ends the scan: the file is shorter than counted, and the
// record in memory is not the one asked for.
template <typename Match>
void Search(std::uint8_t found, Match matches) {
  plat::IoResult();
  OpenDailyFile(kDailyFile);
  for (std::uint32_t i = 0; i < dailyCount; ++i) {
    ReadDaily(i);
    if (plat::IoResult() != 0) break;
    if (matches(Text(dailyRecord.heading))) {
      plannerRecord = i;
      plannerFound = found;
      break;
    }
  }
  CloseDailyFile();
}

}  // namespace

void FindTodayPlanner() {
  ui::TodayString();
  Search(1, [](const std::string& h) { return h == todayKey; });
}

void FindDayPlanner() {
  const std::string key = ui::TodayString();
  Search(1, [&key](const std::string& h) { return h == key; });
}

void FindFreePlanner() {
  ui::TodayString();
  Search(2, IsFree);
}

void MakeDayPlanner() {
  plannerFound = 0;
  FindFreePlanner();
  const std::uint32_t at = plannerFound == 2 ? plannerRecord : dailyCount;
  dailyRecord = DailyRecord{};
  SetText(dailyRecord.heading, ui::TodayString());
  // The new record goes in with the checked write, also at the end, so that a
  // record that cannot be added ends the run instead of vanishing unreported.
  OpenDailyFile(kDailyFile);
  WriteDaily(at);
  CloseDailyFile();
  plannerRecord = at;
}

}  // namespace planner
