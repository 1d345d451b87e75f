// Today's planner page, opened the way the main screen's Daily key opens it.
#pragma once

namespace planner {

// Counts HDAILY.DAT and runs the planner on the record of today's key; when
// there is none, shows "NO DAILY PLANNER EXISTS FOR TODAY." until an event,
// which it uses up. Returns with the event cleared either way. The caller redraws its own screen afterwards.
void OpenTodaysPlanner();

}  // namespace planner
