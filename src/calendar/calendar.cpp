// The appointment calendar: its screen and its command table. While it runs,
// the day it shows is the system date, so that everything asking for today
// (the banners, the day key, the planner, programs started from here) sees
// that day; the date follows the real clock again when it ends.
#include "calendar/calendar.h"

#include "calendar/applet.h"
#include "calendar/daynote.h"
#include "calendar/grid.h"
#include "calendar/links.h"
#include "platform/core/clock.h"
#include "records/noterec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/widgets.h"

namespace calendar {

namespace {

using state::Settings;
using ui::EventState;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kHelpPage = 3;

struct Button {
  int x1, x2;            // the box, from y 17 to 30
  int clickX1, clickX2;  // the click region, from y 15 to 35, bounds outside
  const char* caption;
};
// The button bar, left to right. The Help button's region ends at x 50, short
// of its box.
constexpr Button kHelp{10, 60, 10, 50, "Help"}, kAdd{80, 120, 80, 120, "Add"},
    kUpdate{140, 210, 140, 210, "Update"}, kDelete{230, 290, 230, 290, "Delete"},
    kCut{310, 350, 310, 350, "Cut"}, kPaste{370, 420, 370, 420, "Paste"}, kYear{440, 480, 440, 480, "Year"};
constexpr const Button* kButtons[] = {&kHelp, &kAdd, &kUpdate, &kDelete, &kCut, &kPaste, &kYear};

bool Pressed(char lower, const Button& b) {
  return ui::KeyIs(lower) || ui::LeftClickInside(b.clickX1, 15, b.clickX2, 35);
}

void CountNotes() {
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
}

void CalendarHelp() {
  ui::ShowHelp(kHelpPage);
  ui::WaitEvent();
  ui::ClearEvent();
  RedrawCalendar();
}

}  // namespace

void DrawCalendarScreen() {
  ui::SetPalette(2, Settings.paletteTwo);
  ui::DrawScreenFrame({35, 615, 20, 615});
  ui::OutTextXY(235, 2, "[APPOINTMENT CALENDAR]");
  ui::OutTextXY(5, 2, "ESC");
  ui::OutTextXY(50, 340, "  DESKWARD PLUS 1.6");
  ui::FillBox(0, 14, 720, 34, 0, Settings.barColour, 1);
  for (const Button* b : kButtons) ui::DrawButton(b->x1, 17, b->x2, 30, 0, 7, b->caption);
  ui::SetColor(0);
  ui::DrawDateBanner(125, 2);
  ui::DrawClock(525, 1, 0);
}

void RedrawCalendar() {
  DrawCalendarScreen();
  DrawMonthFrame();
  DrawMonthGrid(GridPass::kNumbers);
  DrawMonthGrid(GridPass::kSelection);
}

void RunCalendar() {
  DrawCalendarScreen();
  // The offset, not the date: a midnight that passes while the calendar is
  // open then moves the program on to the new day, as the real clock does.
  const long entryOffset = plat::DateOffsetDays();
  DrawMonthFrame();
  CountNotes();
  DrawMonthGrid(GridPass::kNumbers);
  DrawMonthGrid(GridPass::kSelection);
  for (;;) {
    ui::WaitEvent();
    // Every row looks at the event as the rows before it left it.
    if (EventState.key == kEnter) ViewDayNote();
    if (Pressed('c', kCut)) CutDayNote();
    if (Pressed('y', kYear)) YearView();
    if (Pressed('p', kPaste)) PasteDayNote();
    if (Pressed('d', kDelete)) AskDeleteDayNote();
    if (Pressed('u', kUpdate)) UpdateDayNote();
    if (Pressed('a', kAdd)) {
      AddDayNote();
      CountNotes();
    }
    MoveByEvent();
    if (Pressed('h', kHelp)) CalendarHelp();
    if (ui::ScanIs(ui::kScanAltA)) AddDayPlanner();
    if (ui::ScanIs(ui::kScanAltD)) DeleteDayPlanner();
    if (EventState.key == kSpace) ViewDayPlanner();
    if (EventState.key == kEsc || ui::LeftClickInside(0, -1, 50, 15)) {
      ui::ClearEvent();
      plat::RestoreDateOffset(entryOffset);
      return;
    }
  }
}

}  // namespace calendar
