// The record searches over HDAILY.DAT and the making of a day's record.
#include <string>
#include <string_view>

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

bool IsFree(std::uint32_t, std::string_view heading, const std::string&) { return heading.empty() || heading == "XXX"; }
bool IsKey(std::uint32_t, std::string_view heading, const std::string& key) { return heading == key; }

// A read that fails ends the scan: the file is shorter than counted, and the
// record in memory is not the one asked for.
void Search(std::uint8_t found, HeadingMatch matches, const std::string& key) {
  plat::IoResult();
  OpenDailyFile(kDailyFile);
  const std::uint32_t at = ScanDaily(matches, key);
  if (at < dailyCount) {
    plannerRecord = at;
    plannerFound = found;
  }
  CloseDailyFile();
}

}  // namespace

void FindTodayPlanner() {
  ui::TodayString();
  Search(1, IsKey, todayKey);
}

void FindDayPlanner() { Search(1, IsKey, ui::TodayString()); }

void FindFreePlanner() {
  ui::TodayString();
  Search(2, IsFree, {});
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
