// The month grid of the calendar. The current day is the system date: every
// move asks the date service for the wanted day and then reads it back, so a
// refused day simply leaves the grid where it was.
#include "calendar/grid.h"

#include <string>

#include "calendar/calendar.h"
#include "platform/core/clock.h"
#include "records/dailyrec.h"
#include "records/keylists.h"
#include "records/noterec.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace calendar {

namespace {

using ui::EventState;

constexpr int kArrowRight = 0;
constexpr int kArrowLeft = 1;
constexpr int kGridTop = 115;
constexpr int kGridBottom = 259;

// Open intervals of the day cells for the mouse, by column and by row.
struct Span {
  int low, high;
};
constexpr Span kCellColumns[7] = {{145, 194}, {195, 240}, {241, 289}, {290, 336},
                                  {337, 384}, {385, 433}, {434, 480}};
constexpr Span kCellRows[6] = {{115, 138}, {139, 163}, {164, 186}, {187, 210}, {211, 234}, {235, 257}};

bool Inside(int v, const Span& s) { return v > s.low && v < s.high; }

// A click of any button inside the open box.

// The cell number 1-42 under a left click, or 0.
int CellClicked() {
  if (EventState.mouseButtons != 1) return 0;
  for (int k = 0; k < 6; ++k) {
    if (!Inside(EventState.mouseY, kCellRows[k])) continue;
    for (int w = 0; w < 7; ++w)
      if (Inside(EventState.mouseX, kCellColumns[w])) return 7 * k + w + 1;
  }
  return 0;
}

void CellFrames(int x, int y, int colour) {
  ui::SetColor(colour);
  ui::Rectangle(x - 5, y - 4, x + 41, y + 18);
  ui::Rectangle(x - 4, y - 3, x + 40, y + 17);
}

void FullRedraw() {
  DrawMonthFrame();
  DrawMonthGrid(GridPass::kNumbers);
  DrawMonthGrid(GridPass::kSelection);
}

// Asks for the day; true when the date service took it.
bool Want(int year, int month, int day) { return plat::SetDate(year, month, day); }

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

void DrawMonthFrame() {
  ui::FillBox(100, 55, 525, 290, 0, 7, 1);
  ui::FillBox(146, 70, 481, 93, 0, 3, 1);
  ui::DrawDateBanner(320, 80);
  ui::FillBox(526, 60, 535, 290, 0, 0, 1);
  ui::FillBox(108, 291, 535, 298, 0, 0, 1);
  ui::Rectangle(100, 55, 525, 290);
  ui::Rectangle(102, 57, 523, 288);
  ui::Line(146, 93, 481, 93);
  ui::Line(35, 0, 35, 10);
  ui::Line(615, 0, 615, 10);
  ui::OutTextXY(130, 100, "   SUN   MON   TUE   WED   THR   FRI   SAT     ");
  ui::Line(146, 70, 481, 70);
  ui::Line(146, 70, 146, kGridBottom);
  for (int x = 194; x <= 434; x += 48) ui::Line(x, kGridTop, x, kGridBottom);
  ui::Line(482, 70, 482, kGridBottom);
  for (int y = kGridTop; y <= kGridBottom; y += 24) ui::Line(146, y, 481, y);
  ui::DrawArrowBox(147, 75, kArrowLeft);
  ui::DrawArrowBox(443, 75, kArrowRight);
  ui::SetColor(0);
  ui::Line(170, 70, 170, 93);
  ui::Line(455, 70, 455, 93);
}

void DrawMonthGrid(GridPass pass) {
  ui::ReadCurrentDate();
  const ui::CurrentDate today = ui::currentDate;
  // The weekday of the first is computed; the date is not moved for it.
  const int firstWeekday = plat::Weekday(today.year, today.month, 1);
  const int days = DaysInMonth(today.year, today.month);
  int column = 19 + 6 * firstWeekday;
  int row = 10;
  for (int d = 1; d <= days; ++d) {
    const int x = 8 * column, y = 12 * row;
    CellFrames(x, y, 7);
    if (pass == GridPass::kSelection && d == today.day) CellFrames(x, y, 4);
    if (pass == GridPass::kNumbers) {
      ui::SetColor(0);
      ui::OutTextXY(x, y, std::to_string(d));
      const std::string key = DayKey(today.month, d, today.year);
      ui::SetColor(1);
      // Two records of one day draw the same letter in the same place.
      if (AnyKeyed(NoteKeys, key, notes::noteCount)) ui::OutTextXY(x + 22, y, "N");
      if (AnyKeyed(PlannerKeys, key, planner::dailyCount)) ui::OutTextXY(x + 22, y + 9, "P");
      ui::SetColor(0);
    }
    column += 6;
    if (column > 56) {
      column = 19;
      row += 2;
    }
  }
}

bool MoveByEvent() {
  const ui::CurrentDate now = [] {
    ui::ReadCurrentDate();
    return ui::currentDate;
  }();
  const int y = now.year, m = now.month, d = now.day;
  if (ui::ScanIs(ui::kScanEnd)) {
    Want(y + 1, m, d);
    FullRedraw();
  } else if (ui::ScanIs(ui::kScanHome)) {
    Want(y - 1, m, d);
    FullRedraw();
  } else if (ui::ScanIs(ui::kScanPgUp) || ui::AnyClickInside(140, 70, 160, 90)) {
    if (m == 1) Want(y - 1, 12, d);
    else Want(y, m - 1, d);
    FullRedraw();
  } else if (ui::ScanIs(ui::kScanPgDn) || ui::AnyClickInside(460, 70, 480, 90)) {
    if (m == 12) Want(y + 1, 1, d);
    else Want(y, m + 1, d);
    FullRedraw();
  } else if (ui::ScanIs(ui::kScanRight)) {
    Want(y, m, d + 1);
    DrawMonthGrid(GridPass::kSelection);
  } else if (ui::ScanIs(ui::kScanLeft)) {
    Want(y, m, d - 1);
    DrawMonthGrid(GridPass::kSelection);
  } else if (ui::ScanIs(ui::kScanDown)) {
    Want(y, m, d + 7 <= DaysInMonth(y, m) ? d + 7 : d);
    DrawMonthGrid(GridPass::kSelection);
  } else if (ui::ScanIs(ui::kScanUp)) {
    if (d <= 7) return true;
    Want(y, m, d - 7);
    DrawMonthGrid(GridPass::kSelection);
  } else if (const int cell = CellClicked(); cell != 0) {
    Want(y, m, cell - plat::Weekday(y, m, 1));
    DrawMonthGrid(GridPass::kNumbers);
    DrawMonthGrid(GridPass::kSelection);
  } else {
    return false;
  }
  return true;
}

void RefreshCalendar() {
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  LoadNoteKeys();
  LoadPlannerKeys();
  DrawMonthGrid(GridPass::kNumbers);
  DrawMonthGrid(GridPass::kSelection);
}

}  // namespace calendar
