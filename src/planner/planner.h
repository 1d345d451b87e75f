// The daily planner screen, its searches and the applet.
#pragma once
#include <cstdint>

namespace planner {

// The HDAILY.DAT record the planner shows and edits, and what the last search
// found: 0 nothing, 1 the day's record, 2 a free record.
extern std::uint32_t plannerRecord;
extern std::uint8_t plannerFound;
extern int plannerRow;

// The searches read HDAILY.DAT up to dailyCount (set by the caller's
// CountDailyRecords) and set plannerRecord and plannerFound.
void FindTodayPlanner();  // the record of today's day key, counted first
void FindDayPlanner();    // the first record whose heading is the current day's key
void FindFreePlanner();   // the first record whose heading is empty or "XXX"

// The planner applet on record plannerRecord.
void RunDailyPlanner();

}  // namespace planner
