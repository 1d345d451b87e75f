// chimer: the alarm setter (Set Alarm in the planner and on the second bar).
#pragma once

namespace companions {

// Today's planner rows with their hours and alarms, and the lead time,
// until Esc; the exit code. What it sets is what `dkward --alarms` reads:
// ALARMS.TXT in the data directory and alarm.lead of the platform settings.
int RunChimer();

}  // namespace companions
