// The phone-book applet: the command loop over one card at a time.
#include "phonebook/phonebook.h"

#include "calendar/calendar.h"
#include "phonebook/dialer.h"
#include "phonebook/phonecmds.h"
#include "phonebook/phonerec.h"
#include "phonebook/phoneview.h"
#include "planner/todayplanner.h"
#include "reminders/reminders.h"
#include "state/settings.h"
#include "ui/calculator.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/progswitch.h"
#include "ui/widgets.h"

namespace phonebook {

namespace {

using ui::EventState;

constexpr std::uint8_t kScanF3 = 0x3D;

// Click regions; every bound is strict, and y1 -1 means no lower bound.
bool AnyClick(int x1, int x2, int y1, int y2) {
  return EventState.mouseButtons != 0 && EventState.mouseX > x1 && EventState.mouseX < x2 &&
         EventState.mouseY > y1 && EventState.mouseY < y2;
}
bool LeftClick(int x1, int x2, int y1, int y2) { return EventState.mouseButtons == 1 && AnyClick(x1, x2, y1, y2); }

void Redraw() {
  DrawPhoneScreen();
  ShowPhoneRecord();
}

void NextRecord() {
  if (phoneCount > 0 && phoneIndex < phoneCount - 1) ++phoneIndex;
  ShowPhoneRecord();
}

void PreviousRecord() {
  if (phoneIndex > 0) --phoneIndex;
  ShowPhoneRecord();
}

bool OnPhoneField() {
  return (fieldRow == 2 && state::Settings.phoneKind == 2) || (fieldRow == 4 && state::Settings.phoneKind == 1);
}

void SwitchTo(const char* name, const char* tail) {
  ui::SwitchToProgram(name, tail);
  Redraw();
}

// The tests that come after the card commands; false to leave the applet.
bool OtherCommands() {
  if (ui::KeyIs('p') || LeftClick(290, 340, 13, 35)) {
    EventState.mouseButtons = 0;
    PhonePrintMenu();
  }
  if (ui::KeyIs('h') || LeftClick(0, 50, -1, 15)) {
    ui::ShowHelp(4);
    ui::WaitEvent();
    ui::ClearEvent();
    Redraw();
  }
  if (ui::KeyIs('s') || LeftClick(540, 556, -1, 35)) SwitchTo("menu.exe", "");
  if (ui::KeyIs('i') || LeftClick(581, 597, 15, 35)) SwitchTo("ideabin.exe", "info.inf");
  if (ui::KeyIs('t') || LeftClick(561, 576, -1, 35)) SwitchTo("lists.exe", "todo.lst");
  if (ui::KeyIs('r') || LeftClick(498, 514, -1, 35)) {
    reminders::RunReminders();
    Redraw();
  }
  if (ui::ScanIs(kScanF3)) {
    planner::OpenTodaysPlanner();  // today's page, as the main screen's Daily opens it
    Redraw();
  }
  if (ui::ScanIs(ui::kScanF1)) {
    ui::RunCalculator();
    Redraw();
  }
  if (EventState.key == 27 || LeftClick(600, 640, -1, 15)) {
    ui::ClearEvent();
    return false;
  }
  return true;
}

// The card commands for one event; true when the next event is to be waited
// for at once, without the other tests and the status line.
bool CardCommands() {
  if (ui::ScanIs(ui::kScanF10)) {
    Redraw();
    return true;
  }
  if (ui::ScanIs(ui::kScanPgDn) || AnyClick(570, 602, 54, 74)) NextRecord();
  if (AnyClick(43, 63, 54, 74)) NextRecord();
  if (ui::ScanIs(ui::kScanPgUp) || AnyClick(570, 602, 278, 298)) PreviousRecord();
  if (AnyClick(43, 63, 278, 298)) PreviousRecord();
  if (EventState.key == 13 && OnPhoneField()) {
    ui::ClearEvent();
    DialPhoneRecord();
    ui::ClearEvent();
    Redraw();
  }
  if (ui::KeyIs('l') || LeftClick(220, 270, -1, 35)) ShowPhoneList();
  if (ui::KeyIs('a') || LeftClick(80, 120, -1, 35)) AddPhoneRecord();
  if (ui::KeyIs('u') || LeftClick(140, 200, -1, 35)) UpdatePhoneRecord();
  if (ui::KeyIs('c') || LeftClick(519, 535, -1, 35)) {
    calendar::RunCalendar();
    Redraw();
  }
  if (ui::KeyIs('d') || LeftClick(360, 420, 13, 35)) {
    DeletePhoneRecord();
    return true;
  }
  if (ui::KeyIs('f') || LeftClick(10, 60, 15, 35)) FindPhone();
  if (ui::KeyIs('m') || LeftClick(440, 490, 13, 35)) {
    MovePhoneRecord();
    return true;
  }
  if (ui::ScanIs(ui::kScanHome)) {
    phoneIndex = 0;
    ShowPhoneRecord();
  }
  if (ui::ScanIs(ui::kScanEnd)) {
    phoneIndex = phoneCount > 0 ? phoneCount - 1 : 0;  // an empty file stays on record 1
    ShowPhoneRecord();
  }
  if (ui::ScanIs(ui::kScanDown) && fieldRow < kCardFields) {
    ui::BarDown();
    ++fieldRow;
    return true;
  }
  if (ui::ScanIs(ui::kScanUp) && fieldRow > 1) {
    ui::BarUp();
    --fieldRow;
    return true;
  }
  return false;
}

}  // namespace

void RunPhoneBook() {
  fieldRow = 1;
  phoneIndex = 0;
  browseMode = false;
  DrawPhoneScreen();
  DrawPhoneStatus();
  ShowPhoneRecord();
  for (;;) {
    DrawPhoneStatus();
    do {
      ui::WaitEvent();
    } while (CardCommands());
    if (!OtherCommands()) return;
  }
}

}  // namespace phonebook
