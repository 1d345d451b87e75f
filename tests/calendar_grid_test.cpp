// The month grid: where days sit, the N and P marks, and every move.
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar_fixture.h"
#include "platform/core/clock.h"
#include "platform/headless/headless.h"
#include "ui/event.h"

namespace {

using caltest::DayCell;
using caltest::Framed;
using caltest::Point;
using caltest::TextAt;

class Grid : public caltest::CalendarTest {};

std::string MonthName(int month) {
  // April starts at 3 * (4 - 1) = 9, which gives APR; month must be 1 to 12.
  return std::string("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC").substr(3 * (month - 1), 3);
}

// No day number in the cell: nothing of colour 0 inside its frames.
bool CellEmpty(int w, int k) {
  // Same origin and pitch as DayCell. The box stays inside the points that Framed probes, x - 5
  // and x + 41, and the N and P marks have colour 1, so neither a frame nor a mark counts as a
  // number.
  const int x = 152 + 48 * w, y = 120 + 24 * k;
  return !dktest::AnyPixel(x - 3, y - 2, x + 39, y + 16, 0);
}

TEST_F(Grid, DaysSitUnderTheirWeekdays) {
  struct Case {
    int year, month, days;
    int firstColumn;
    int rowsUsed;
  } cases[] = {
      {1996, 2, 29, 4, 5},   // leap February, from a Thursday
      {2000, 2, 29, 2, 5},   // leap: divisible by 400
      {2010, 2, 28, 1, 5},
      {2015, 2, 28, 0, 4},   // 28 days from a Sunday: exactly four rows
      {2000, 1, 31, 6, 6},   // 31 days from a Saturday: all six rows
      {2099, 12, 31, 2, 5},  // the last month the date service takes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    StartOn(c.year, c.month, 1);
    // The Esc waits in the queue before the run starts and makes it return; the drawn grid is
    // still on the screen for the checks below.
    dktest::Key(27);
    Run();
    for (int d = 1; d <= c.days; ++d) {
      const Point p = DayCell(c.year, c.month, d);
      ASSERT_TRUE(TextAt(p.x, p.y, std::to_string(d), 0)) << d;
    }
    EXPECT_EQ(DayCell(c.year, c.month, 1).x, 152 + 48 * c.firstColumn);
    EXPECT_EQ(DayCell(c.year, c.month, c.days).y, 120 + 24 * (c.rowsUsed - 1));
    for (int w = 0; w < c.firstColumn; ++w) EXPECT_TRUE(CellEmpty(w, 0)) << w;
    const Point last = DayCell(c.year, c.month, c.days);
    // 29 February 1996 is a Thursday at x = 344, so (344 - 152) / 48 + 1 = 5 and columns 5 and 6
    // must be blank. When the last day is a Saturday the loop has nothing to do.
    for (int w = (last.x - 152) / 48 + 1; w < 7; ++w) EXPECT_TRUE(CellEmpty(w, c.rowsUsed - 1)) << w;
    // Column 0 stands for the whole unused row: days fill a later row from the left, so one with
    // an empty first cell holds none.
    for (int k = c.rowsUsed; k < 6; ++k) EXPECT_TRUE(CellEmpty(0, k)) << k;
    EXPECT_TRUE(Framed(DayCell(c.year, c.month, 1)));
    EXPECT_TRUE(TextAt(320, 80, MonthName(c.month), 0));
    EXPECT_TRUE(TextAt(370, 80, std::to_string(c.year), 0));
  }
}

}  // namespace

namespace {

using caltest::DailyBytes;
using caltest::NoteBytes;
using caltest::ShowsNoteMark;
using caltest::ShowsPlannerMark;

TEST_F(Grid, MarksComeFromHeadingsThatAreExactlyTheDayKey) {
  // 1400 note records, far more than the PC lists held and more than one
  // block of the reads; the marked ones far down.
  std::string happoint;
  for (int r = 0; r < 1400; ++r) {
    std::string heading;
    if (r == 3) heading = "3/9/94";
    if (r == 120) heading = "3/10/94 call";  // more than the key: nobody's
    if (r == 121) heading = "03/11/94";        // leading zero: nobody's
    // The explicit length 8 keeps the trailing zero byte, which a plain literal would lose; the
    // heading is then 8 characters long, not 7.
    if (r == 122) heading = std::string("3/14/94\0", 8);  // a code 0 after the key: nobody's
    if (r == 662 || r == 663) heading = "3/12/94";
    if (r == 1399) heading = "3/31/94";
    happoint += NoteBytes(heading);
  }
  dir.Write("HAPPOINT.DAT", happoint);
  std::string hdaily = DailyBytes("XXX") + DailyBytes(" ");
  // Record 2 belongs to the 9th and record 139, the last, to the 12th. The others have empty
  // headings, which match no day, just like XXX and the blank.
  for (int r = 2; r < 140; ++r) hdaily += DailyBytes(r == 139 ? "3/12/94" : r == 2 ? "3/9/94" : "");
  dir.Write("HDAILY.DAT", hdaily);
  dktest::Key(27);
  Run();
  struct Case {
    int day;
    bool note, planner;
  } cases[] = {{9, true, true},   {10, false, false}, {11, false, false},
               {12, true, true},  {31, true, false},  {1, false, false},
               {14, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const Point p = DayCell(1994, 3, c.day);
    EXPECT_EQ(ShowsNoteMark(p), c.note);
    EXPECT_EQ(ShowsPlannerMark(p), c.planner);
  }
}

// The heading holds only the last two digits of the year, so one 12/25/94 record marks 25 December
// in both 1994 and 2094. The 24th shows that the mark stays on its own day.
TEST_F(Grid, TheKeyKeepsTwoYearDigits) {
  dir.Write("HAPPOINT.DAT", NoteBytes("12/25/94"));
  for (const int year : {1994, 2094}) {
    SCOPED_TRACE(year);
    StartOn(year, 12, 1);
    dktest::Key(27);
    Run();
    EXPECT_TRUE(ShowsNoteMark(DayCell(year, 12, 25)));
    EXPECT_FALSE(ShowsNoteMark(DayCell(year, 12, 24)));
  }
}

// This test writes neither file; the run must still draw the calendar and return, with no mark on
// any of the 31 days.
TEST_F(Grid, FilesThatCannotBeOpenedMarkNothing) {
  dktest::Key(27);
  Run();
  for (int d = 1; d <= 31; ++d) {
    EXPECT_FALSE(ShowsNoteMark(DayCell(1994, 3, d)));
    EXPECT_FALSE(ShowsPlannerMark(DayCell(1994, 3, d)));
  }
}

struct Date {
  int year, month, day;
};

// One input of the script: a named key, or a click with its buttons.
struct Input {
  std::uint8_t scan;
  int x = 0, y = 0;
  // Tells the two kinds of input apart: 0 means a key, and the scan code is used; anything else is
  // a click at (x, y), with 2 for the right button.
  std::uint16_t buttons = 0;
};
Input KeyIn(std::uint8_t scan) { return {scan}; }
Input ClickIn(int x, int y, std::uint16_t buttons = 1) { return {0, x, y, buttons}; }

// Each case makes one move from a set date. A target date that does not exist leaves the date
// alone rather than being clamped: a month after 31 January would be 31 February, so it stays 31
// January. The clicked cell in column 4, row 2 is day 2 * 7 + 4 - 2 + 1 = 17, as March 1994 starts
// in column 2.
TEST_F(Grid, MovesAskTheDateServiceAndStayWhereItRefuses) {
  struct Case {
    const char* name;
    Date from;
    Input input;
    Date to;
  } cases[] = {
      {"right", {1994, 3, 9}, KeyIn(ui::kScanRight), {1994, 3, 10}},
      {"left", {1994, 3, 9}, KeyIn(ui::kScanLeft), {1994, 3, 8}},
      {"down", {1994, 3, 9}, KeyIn(ui::kScanDown), {1994, 3, 16}},
      {"up", {1994, 3, 9}, KeyIn(ui::kScanUp), {1994, 3, 2}},
      {"right on the last day", {1994, 3, 31}, KeyIn(ui::kScanRight), {1994, 3, 31}},
      {"left on the first", {1994, 3, 1}, KeyIn(ui::kScanLeft), {1994, 3, 1}},
      {"down in the last week", {1994, 3, 25}, KeyIn(ui::kScanDown), {1994, 3, 25}},
      {"down to the last day", {1994, 3, 24}, KeyIn(ui::kScanDown), {1994, 3, 31}},
      {"up in the first week", {1994, 3, 7}, KeyIn(ui::kScanUp), {1994, 3, 7}},
      {"end", {1994, 3, 9}, KeyIn(ui::kScanEnd), {1995, 3, 9}},
      {"home", {1994, 3, 9}, KeyIn(ui::kScanHome), {1993, 3, 9}},
      {"end from 29 February", {1996, 2, 29}, KeyIn(ui::kScanEnd), {1996, 2, 29}},
      {"home from 29 February", {1996, 2, 29}, KeyIn(ui::kScanHome), {1996, 2, 29}},
      {"end from 2099", {2099, 6, 1}, KeyIn(ui::kScanEnd), {2099, 6, 1}},
      {"pgdn from 31 January", {1994, 1, 31}, KeyIn(ui::kScanPgDn), {1994, 1, 31}},
      {"pgdn from 30 January", {1994, 1, 30}, KeyIn(ui::kScanPgDn), {1994, 1, 30}},
      {"pgdn from 28 January", {1994, 1, 28}, KeyIn(ui::kScanPgDn), {1994, 2, 28}},
      {"pgdn from December", {1994, 12, 15}, KeyIn(ui::kScanPgDn), {1995, 1, 15}},
      {"pgup from January", {1994, 1, 15}, KeyIn(ui::kScanPgUp), {1993, 12, 15}},
      {"pgup from January 1980", {1980, 1, 15}, KeyIn(ui::kScanPgUp), {1980, 1, 15}},
      {"pgdn from December 2099", {2099, 12, 15}, KeyIn(ui::kScanPgDn), {2099, 12, 15}},
      {"left arrow clicked", {1994, 3, 9}, ClickIn(150, 80), {1994, 2, 9}},
      {"right arrow, right button", {1994, 3, 9}, ClickIn(470, 80, 2), {1994, 4, 9}},
      {"arrow region's bound", {1994, 3, 9}, ClickIn(160, 80), {1994, 3, 9}},
      {"a day cell", {1994, 3, 9}, ClickIn(4 * 48 + 160, 2 * 24 + 125), {1994, 3, 17}},
      {"a cell before the first", {1994, 3, 9}, ClickIn(160, 125), {1994, 3, 9}},
      {"a cell after the last", {1994, 3, 9}, ClickIn(6 * 48 + 160, 4 * 24 + 125), {1994, 3, 9}},
      {"a cell, right button", {1994, 3, 9}, ClickIn(4 * 48 + 160, 2 * 24 + 125, 2), {1994, 3, 9}},
      {"between two cells", {1994, 3, 9}, ClickIn(194, 125), {1994, 3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOn(c.from.year, c.from.month, c.from.day);
    if (c.input.buttons != 0) dktest::Click(c.input.x, c.input.y, c.input.buttons);
    else dktest::Ext(c.input.scan);
    plat::headless::SetDryLimit(0);  // the screen as the move left it
    dktest::ExitCodeOf(Run);
    const plat::DosDate now = plat::GetDate();
    EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day, c.to.year * 10000 + c.to.month * 100 + c.to.day);
    EXPECT_TRUE(Framed(DayCell(c.to.year, c.to.month, c.to.day)));
    EXPECT_TRUE(TextAt(320, 80, MonthName(c.to.month), 0));
    EXPECT_TRUE(TextAt(370, 80, std::to_string(c.to.year), 0));
    plat::headless::Reset();
  }
}

// A day move changes the date without redrawing the header, which still reads 9 while the date is
// the 10th. A month move redraws the grid with its header, hence APR, but not the title bar, which
// stays at MAR 9.
TEST_F(Grid, BannersShowTheDayOfTheLastFullDrawing) {
  struct Case {
    const char* name;
    std::uint8_t scan;
    const char* headerMonth;
    const char* headerDay;
  } cases[] = {{"a day move", ui::kScanRight, "MAR", "9"}, {"a month move", ui::kScanPgDn, "APR", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends on 10 March, yet the second expects day 9 again, so the cases rely on
    // this reset to bring the starting date back.
    plat::headless::Reset();
    dktest::Ext(c.scan);
    plat::headless::SetDryLimit(0);
    dktest::ExitCodeOf(Run);
    EXPECT_TRUE(TextAt(320, 80, c.headerMonth, 0));
    EXPECT_TRUE(TextAt(350, 80, c.headerDay, 0));
    EXPECT_TRUE(TextAt(125, 2, "MAR", 0));  // the title bar keeps the entry's day
    EXPECT_TRUE(TextAt(155, 2, "9", 0));
  }
}

}  // namespace
