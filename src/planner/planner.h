// The daily planner screen, its searches and the applet.
#pragma once
#include <cstdint>

namespace planner {

extern std::uint32_t plannerRecord;
extern std::uint8_t plannerFound;
extern int plannerRow;

void FindTodayPlanner();
void RunDailyPlanner();

}  // namespace planner
