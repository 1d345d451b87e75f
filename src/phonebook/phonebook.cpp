// The phone-book applet: the command loop over one card at a time.
#include "phonebook/phonebook.h"

#include "calendar/calendar.h"
#include "phonebook/dialer.h"
#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "planner/todayplanner.h"
#include "records/phonerec.h"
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

// Every click region of this file is an open box: each bound is strict, and
// y1 -1 means no lower bound.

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
  if (ui::KeyIs('p') || ui::LeftClickInside(290, 13, 340, 35)) {
    EventState.mouseButtons = 0;
    PhonePrintMenu();
  }
  if (ui::KeyIs('h') || ui::LeftClickInside(0, -1, 50, 15)) {
    ui::ShowHelp(4);
    ui::WaitEvent();
    ui::ClearEvent();
    Redraw();
  }
  if (ui::KeyIs('s') || ui::LeftClickInside(540, -1, 556, 35)) SwitchTo("menu.exe", "");
  if (ui::KeyIs('i') || ui::LeftClickInside(581, 15, 597, 35)) SwitchTo("ideabin.exe", "info.inf");
  if (ui::KeyIs('t') || ui::LeftClickInside(561, -1, 576, 35)) SwitchTo("lists.exe", "todo.lst");
  if (ui::KeyIs('r') || ui::LeftClickInside(498, -1, 514, 35)) {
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
  if (EventState.key == 27 || ui::LeftClickInside(600, -1, 640, 15)) {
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
  if (ui::ScanIs(ui::kScanPgDn) || ui::AnyClickInside(570, 54, 602, 74)) NextRecord();
  if (ui::AnyClickInside(43, 54, 63, 74)) NextRecord();
  if (ui::ScanIs(ui::kScanPgUp) || ui::AnyClickInside(570, 278, 602, 298)) PreviousRecord();
  if (ui::AnyClickInside(43, 278, 63, 298)) PreviousRecord();
  if (EventState.key == 13 && OnPhoneField()) {
    ui::ClearKeyAndButtons();
    DialPhoneRecord();
    ui::ClearKeyAndButtons();
    Redraw();
  }
  if (ui::KeyIs('l') || ui::LeftClickInside(220, -1, 270, 35)) ShowPhoneList();
  if (ui::KeyIs('a') || ui::LeftClickInside(80, -1, 120, 35)) AddPhoneRecord();
  if (ui::KeyIs('u') || ui::LeftClickInside(140, -1, 200, 35)) UpdatePhoneRecord();
  if (ui::KeyIs('c') || ui::LeftClickInside(519, -1, 535, 35)) {
    calendar::RunCalendar();
    Redraw();
  }
  if (ui::KeyIs('d') || ui::LeftClickInside(360, 13, 420, 35)) {
    DeletePhoneRecord();
    return true;
  }
  if (ui::KeyIs('f') || ui::LeftClickInside(10, 15, 60, 35)) FindPhone();
  if (ui::KeyIs('m') || ui::LeftClickInside(440, 13, 490, 35)) {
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
