// The daily planner applet: a bar over the 17 hour rows of record
// plannerRecord, the row edit on Enter, help, and the alarm program.
#include "planner/planner.h"
#include "planner/sheet.h"
#include "platform/core/input.h"
#include "platform/run/exec.h"
#include "records/dailyrec.h"
#include "state/settings.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/progswitch.h"
#include "ui/widgets.h"

namespace planner {

namespace {

using ui::EventState;
using ui::KeyIs;

constexpr int kLastRow = kDailyLines - 1;
constexpr std::uint8_t kHelpPage = 9;

void ClearEvent() {
  EventState.key = 0;
  EventState.mouseButtons = 0;
}

// A held button ends every wait at once; the pause keeps the bar from racing.
void PauseForMouse() {
  if (ui::mousePresent == 1) plat::Delay(100);
}

void Redraw() {
  DrawPlannerScreen();
  ShowPlannerRecord();
  plannerRow = 0;  // the new selection bar stands on row 0
  ClearEvent();
}

void RowDown() {
  if (plannerRow == kLastRow) return;
  PauseForMouse();
  ui::BarDown();
  ++plannerRow;
}

void RowUp() {
  if (plannerRow == 0) return;
  PauseForMouse();
  ui::BarUp();
  --plannerRow;
}

void PlannerHelp() {
  ui::ShowHelp(kHelpPage);
  ui::WaitEvent();
  Redraw();
}

constexpr const char* kAlarmProgram = "Chimer.exe";
// Beside the buttons, on the bar, until the screen is drawn again.
constexpr const char* kAlarmHint = "Alarms: systemctl --user enable --now deskward-alarms.timer";
constexpr int kAlarmHintX = 150;
constexpr int kAlarmHintY = 21;
constexpr int kAlarmHintColour = 15;  // black on a white bar

// The alarm program sees nothing of the planner but the current directory
// and the system date. Without one, the bar says how the alarms of
// dkward --alarms are turned on.
void Alarm() {
  std::uint16_t result = 0;
  if (plat::FindProgram(kAlarmProgram, result).empty()) {
    ui::SetColor(state::Settings.barColour == kAlarmHintColour ? 0 : kAlarmHintColour);
    ui::OutTextXY(kAlarmHintX, kAlarmHintY, kAlarmHint);
    ClearEvent();
    return;
  }
  ui::SwitchToProgram(kAlarmProgram, "");
  Redraw();
}

}  // namespace

void RunDailyPlanner() {
  OpenDailyFile("HDAILY.dat");
  CountDailyRecords();
  CloseDailyFile();
  plannerRow = 0;
  DrawPlannerScreen();
  ShowPlannerRecord();
  for (;;) {
    ui::WaitEvent();
    // Every test looks at the event as the tests before it left it. The
    // regions are open boxes; the arrow places, where no buttons are drawn,
    // take a click of any button.
    if (EventState.key == ui::kKeyEsc || ui::LeftClickInside(0, -1, 50, 15)) break;
    if (EventState.extKey == ui::kScanDown || ui::AnyClickInside(418, 15, 440, 35)) RowDown();
    if (EventState.extKey == ui::kScanUp || ui::AnyClickInside(450, 15, 470, 35)) RowUp();
    if (EventState.key == ui::kKeyEnter) EditPlannerLine();
    if (KeyIs('h') || ui::LeftClickInside(11, 15, 50, 35)) PlannerHelp();
    if ((KeyIs('a') || ui::LeftClickInside(60, 15, 140, 35)) && state::Settings.printerOption == 1) Alarm();
  }
  ClearEvent();
}

}  // namespace planner
