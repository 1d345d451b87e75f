// Today's planner page for the main screen and the phone book.
#include "planner/todayplanner.h"

#include "planner/planner.h"
#include "records/dailyrec.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace planner {

void OpenTodaysPlanner() {
  OpenDailyFile(kDailyFile);
  CountDailyRecords();
  CloseDailyFile();
  plannerFound = kFoundNone;
  plannerRecord = 0;
  FindTodayPlanner();
  if (plannerFound == kFoundDay) {
    RunDailyPlanner();
    return;
  }
  ui::FillBox(155, 155, 510, 175, 0, 0, 1);
  ui::FillBox(150, 150, 500, 165, 0, 7, 1);
  ui::SetColor(0);
  ui::OutTextXY(160, 155, "   NO DAILY PLANNER EXISTS FOR TODAY.");
  // The event that dismisses the message is used up, as the planner itself
  // uses up its last one: a click on the ESC corner or F1 acts no further.
  ui::WaitEvent();
  ui::EventState.key = 0;
  ui::EventState.extKey = 0;
  ui::EventState.mouseButtons = 0;
}

}  // namespace planner
