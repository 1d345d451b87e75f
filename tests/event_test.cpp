/*
 * Checks how queued input, the clock and the date service reach the program. Most tests queue
 * keys, clicks or times in the headless platform, call a wait or a clock routine, and then read
 * the shared EventState or the pixels of the screen. The queue has to be filled before the wait,
 * since nothing adds input while it runs. The date tests use no fixture, so each resets the
 * platform itself before it starts from the date 9 March 1994.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/core/clock.h"
#include "platform/headless/headless.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace {

using ui::EventState;

class Events : public dktest::AppTest {};

TEST_F(Events, KeyCodesThroughBothWaits) {
  struct Case {
    std::uint8_t ch, scan;
    int waitEventKey, waitEventExt, waitKeyKey, waitKeyExt;
  } cases[] = {
      {0, 59, 0, 59, 0, 59},      // F1
      {'a', 30, 'a', 0, 'a', 30},
      {'2', 80, '2', 0, '2', 80},  // keypad 2 with Num Lock: Down's scan code
      {0, 30, 0, 30, 0, 30},      // Alt+A
      {4, 32, 4, 0, 4, 32},       // Ctrl+D
      {27, 1, 27, 0, 27, 1},
  };
  // Both waits see the same key. WaitEvent gives a scan code just for keys whose character is 0,
  // while WaitKey gives it for each key: Ctrl+D is 4 with 0 from the first and 4 with 32 from the
  // second.
  for (const Case& c : cases) {
    plat::headless::PushKey(c.ch, c.scan);
    ui::WaitEvent();
    EXPECT_EQ(EventState.key, c.waitEventKey);
    EXPECT_EQ(EventState.extKey, c.waitEventExt);
    EXPECT_EQ(EventState.mouseButtons, 0);
    plat::headless::PushKey(c.ch, c.scan);
    ui::WaitKey();
    EXPECT_EQ(EventState.key, c.waitKeyKey);
    EXPECT_EQ(EventState.extKey, c.waitKeyExt);
  }
}

TEST_F(Events, CharacterCode255DoesNotEndTheWait) {
  // 255 is the key value that stands for no key, as after a click, so a typed 255 is consumed
  // without ending the wait.
  plat::headless::PushKey(255, 0);
  dktest::Key('q');
  ui::WaitEvent();
  EXPECT_EQ(EventState.key, 'q');
  EXPECT_EQ(plat::headless::Pending(), 0u);
}

TEST_F(Events, ClicksKeysAndTheMouse) {
  dktest::Click(100, 200, 3);
  ui::WaitEvent();
  EXPECT_EQ(EventState.key, 255);
  EXPECT_EQ(EventState.mouseButtons, 3);
  EXPECT_EQ(EventState.mouseX, 100);
  EXPECT_EQ(EventState.mouseY, 200);
  EXPECT_FALSE(plat::headless::MouseVisible());  // hidden again before returning
  // A key waiting together with a click wins; the position stays from the last poll.
  dktest::Key('k');
  dktest::Click(5, 5);
  ui::WaitEvent();
  EXPECT_EQ(EventState.key, 'k');
  EXPECT_EQ(EventState.mouseButtons, 0);
  EXPECT_EQ(EventState.mouseX, 100);
  // Without a mouse no click ends a wait.
  ui::mousePresent = 0;
  dktest::Click(5, 5);
  dktest::Key('z');
  ui::WaitEvent();
  EXPECT_EQ(EventState.key, 'z');
}

TEST_F(Events, AClickEndsTheWait20MsLater) {
  const auto before = plat::MonotonicMs();
  dktest::Click(10, 10);
  ui::WaitEvent();
  // An exact 20 is possible because the headless clock advances with the waits and not with real
  // time.
  EXPECT_EQ(plat::MonotonicMs() - before, 20);
}

TEST_F(Events, TwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 5, "12:05AM"}, {12, 30, "12:30PM"}, {13, 7, "01:07PM"}, {11, 59, "11:59AM"}};
  // Midnight and noon both show as 12, hours after noon lose 12 (13 becomes 01), and both parts
  // keep two digits.
  for (const Case& c : cases) {
    plat::headless::SetTime(c.hour, c.minute, 30, 0);
    ui::DrawClock(525, 1, 0);
    // Draw the expected text in colour 9 elsewhere and compare the shapes.
    ui::FillBox(520, 100, 595, 108, 0, 7, 1);
    // Each part is drawn at its own column because the clock places them separately. The text sits
    // one row below the top of its box, at 101 in the box from 100, as the clock's does at 2 for y
    // 1.
    ui::SetColor(0);
    std::string t = c.text;
    ui::OutTextXY(525, 101, t.substr(0, 2));
    ui::OutTextXY(541, 101, ":");
    ui::OutTextXY(550, 101, t.substr(3, 2));
    ui::OutTextXY(575, 101, t.substr(5, 2));
    for (int y = 0; y <= 8; ++y)
      for (int x = 520; x <= 595; ++x) ASSERT_EQ(dktest::Pixel(x, 1 + y), dktest::Pixel(x, 100 + y)) << c.text;
  }
  EXPECT_EQ(ui::TwoDigits(7), "07");
  EXPECT_EQ(ui::TwoDigits(12), "12");
}

TEST_F(Events, TickClockClearsOnlyInTheFirstHundredthsOfTheMinute) {
  struct Case {
    int second, hundredth;
    bool clears, draws;
  } cases[] = {{0, 0, false, true}, {0, 1, true, true}, {0, 13, true, true},
               {0, 14, false, true}, {1, 5, false, false}, {59, 99, false, false}};
  for (const Case& c : cases) {
    ui::FillBox(500, 0, 620, 12, 0, 5, 1);  // colour 5 marks what was not touched
    plat::headless::SetTime(9, 41, c.second, c.hundredth);
    ui::TickClock(525, 1, 0);
    // Pixel 521 lies left of the text, which starts at 525, so it changes when the box is cleared
    // but not when just the digits are drawn.
    EXPECT_EQ(dktest::Pixel(521, 5) == 7, c.clears) << c.second << "." << c.hundredth;
    EXPECT_EQ(dktest::AnyPixel(525, 2, 595, 9, 0), c.draws) << c.second << "." << c.hundredth;
  }
  // Held or hidden: nothing.
  for (int held = 0; held <= 1; ++held) {
    ui::FillBox(500, 0, 620, 12, 0, 5, 1);
    ui::clockHeld = static_cast<std::uint8_t>(held);
    plat::headless::SetTime(9, 41, 0, 5);
    ui::TickClock(525, 1, static_cast<std::uint8_t>(1 - held));
    EXPECT_FALSE(dktest::AnyPixel(500, 0, 620, 12, 0));
  }
}

TEST_F(Events, TheWaitRedrawsTheClockWhenTheMinuteTurns) {
  ui::FillBox(0, 0, 720, 10, 0, 7, 1);
  // The new time is queued ahead of the key, so the wait meets the turn of the minute before the
  // key ends it.
  plat::headless::SetTime(9, 41, 59, 50);
  plat::headless::PushTime(9, 42, 0, 1);
  dktest::Key('a');
  ui::WaitEvent();
  ui::FillBox(520, 100, 595, 108, 0, 7, 1);
  ui::SetColor(0);
  ui::OutTextXY(525, 101, "09");
  ui::OutTextXY(550, 101, "42");
  for (int x = 525; x < 541; ++x)
    for (int y = 0; y < 8; ++y) ASSERT_EQ(dktest::Pixel(x, 2 + y), dktest::Pixel(x, 101 + y));
}

TEST(DateService, RefusesDatesDosRefuses) {
  plat::headless::Reset();
  struct Case {
    int y, m, d;
    bool ok;
  } cases[] = {{1994, 2, 31, false}, {1979, 12, 31, false}, {2100, 1, 1, false}, {1980, 1, 1, true},
               {2099, 12, 31, true}, {2000, 2, 29, true},   {1900, 2, 29, false}, {1996, 2, 29, true},
               {1995, 2, 29, false}, {1994, 13, 1, false},  {1994, 4, 31, false}, {1994, 0, 10, false}};
  // The year must lie in 1980-2099 and the day must exist in its month. 2000 is a leap year and
  // 1995 is not.
  for (const Case& c : cases) {
    plat::headless::Reset();
    EXPECT_EQ(plat::SetDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
    const plat::DosDate now = plat::GetDate();
    if (c.ok) {
      EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day, c.y * 10000 + c.m * 100 + c.d);
    } else {
      EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day, 19940309);  // unchanged
    }
  }
}

TEST(DateService, TheMovedDateFollowsTheHostClock) {
  plat::headless::Reset();
  ASSERT_TRUE(plat::SetDate(2001, 12, 31));
  // Setting a date stores its distance from the host's date: 2557 days from 9 March 1994 to 9
  // March 2001, and 297 more to 31 December.
  EXPECT_EQ(plat::DateOffsetDays(), 2854);
  plat::headless::SetHostDate(1994, 3, 10);  // a day passes on the host
  const plat::DosDate d = plat::GetDate();
  EXPECT_EQ(d.year, 2002);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.weekday, 2);  // a Tuesday
  EXPECT_EQ(plat::Weekday(1994, 3, 9), 3);
}

}  // namespace
