// The daily planner: the record searches, the making of a day's record and
// the applet.
#pragma once
#include <cstdint>
#include <string>

namespace planner {

constexpr const char* kDailyFile = "HDAILY.DAT";

// The HDAILY.DAT record the planner shows and edits, and what the last search
// found.
extern std::uint32_t plannerRecord;
extern std::uint8_t plannerFound;
constexpr std::uint8_t kFoundNone = 0;
constexpr std::uint8_t kFoundDay = 1;   // the day's record
constexpr std::uint8_t kFoundFree = 2;  // a free record
// The selected hour row, 0-16.
extern int plannerRow;
// The day key of the day the program started on, set once at start-up.
extern std::string todayKey;

// The searches read HDAILY.DAT up to dailyCount (set by the caller's
// CountDailyRecords) and, at the first match, set plannerRecord and
// plannerFound; a search that finds nothing changes neither. The current
// daily record is left holding the last record read.
void FindTodayPlanner();  // the first record whose heading is todayKey
void FindDayPlanner();    // the first record whose heading is the current day's key
void FindFreePlanner();   // the first record whose heading is empty or kFreeDayKey

// Makes the current day's planner: heading the current day's key, 17 empty
// rows, written into the lowest free record or, when there is none, added at
// record dailyCount. plannerRecord names the new record afterwards, and
// plannerFound is kFoundFree when a free record was taken, kFoundNone when one
// was added. A failed write ends the program with the run-time error report.
void MakeDayPlanner();

// The planner applet on record plannerRecord.
void RunDailyPlanner();

}  // namespace planner
