// The record searches over HDAILY.DAT and the making of a day's record.
#include "planner/planner.h"

#include <string>
#include <string_view>

#include "platform/host/files.h"
#include "records/dailyrec.h"
#include "records/keylists.h"
#include "ui/widgets.h"

namespace planner {

std::uint32_t plannerRecord = 0;
std::uint8_t plannerFound = 0;
int plannerRow = 0;
std::string todayKey;

namespace {

bool IsFree(std::string_view heading, const std::string&) { return heading.empty() || heading == kFreeDayKey; }
bool IsKey(std::string_view heading, const std::string& key) { return heading == key; }

// Looks at the headings of records 0 .. dailyCount - 1 in order until one
// matches. The current daily record is then the record found, or else the
// last one looked at. The scan ends at a read that fails, so a record still in
// memory from before is never taken for one of the file's.
void Search(std::uint8_t found, bool (*matches)(std::string_view, const std::string&), const std::string& key) {
  bool hit = false;
  std::uint32_t last = dailyCount;  // none looked at
  calendar::ScanHeadings(kDailyFile, kDailyRecordSize, dailyCount, [&](std::uint32_t r, std::string_view heading) {
    last = r;
    hit = matches(heading, key);
    return !hit;
  });
  if (last == dailyCount) return;
  OpenDailyFile(kDailyFile);
  ReadDaily(last);
  CloseDailyFile();
  plat::IoResult();
  if (hit) {
    plannerRecord = last;
    plannerFound = found;
  }
}

}  // namespace

void FindTodayPlanner() {
  ui::TodayString();
  Search(kFoundDay, IsKey, todayKey);
}

void FindDayPlanner() { Search(kFoundDay, IsKey, ui::TodayString()); }

void FindFreePlanner() {
  ui::TodayString();
  Search(kFoundFree, IsFree, {});
}

void MakeDayPlanner() {
  plannerFound = kFoundNone;
  FindFreePlanner();
  const std::uint32_t at = plannerFound == kFoundFree ? plannerRecord : dailyCount;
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
