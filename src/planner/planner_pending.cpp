// The planner screen and applet come with their own issue; until then the
// searches find nothing and the applet returns at once.
#include "planner/planner.h"

#include "ui/event.h"

namespace planner {
std::uint32_t plannerRecord = 0;
std::uint8_t plannerFound = 0;
int plannerRow = 0;
void FindTodayPlanner() { plannerFound = 0; }
void FindDayPlanner() { plannerFound = 0; }
void FindFreePlanner() { plannerFound = 0; }
void RunDailyPlanner() { ui::EventState.key = 0; ui::EventState.mouseButtons = 0; }
}  // namespace planner
