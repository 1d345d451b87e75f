/*
 * Drives the text field, selection bar, date banner, today string and printer check on the
 * headless screen, then examines pixels and the results left in `ui` variables. Keys are queued
 * before a widget is called, because it reads them until it ends; the count still pending
 * afterwards shows whether it took them all. Drawing is checked by single pixels, by counts over
 * an area, or against the same text drawn separately lower on the screen. Colours, dates and the
 * printer state are set up first, since the widgets read them as shared state.
 */
#include <string>
#include <utility>
#include <vector>

#include "envguard.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace {

using dktest::AnyPixel;
using dktest::CountPixels;
using dktest::Pixel;

class Widgets : public dktest::AppTest {};

// One scripted key: a character (scan from the keyboard layout) or, with
// ch 0, a key known only by its scan code.
struct K {
  std::uint8_t ch;
  std::uint8_t scan;
};
// The keypad 2 carries both a character and the scan code of the down arrow, which makes it the
// one key here that could be taken either way.
constexpr K kEnter{13, 0}, kEsc{27, 0}, kBack{8, 0}, kLeft{0, ui::kScanLeft},
    kRight{0, ui::kScanRight}, kDown{0, ui::kScanDown}, kDel{0, ui::kScanDelete},
    kIns{0, ui::kScanInsert}, kF1{0, ui::kScanF1}, kPgDn{0, ui::kScanPgDn},
    kKeypad2{'2', ui::kScanDown};
// Goes through unsigned char so that the code is never negative; scan 0 leaves the choice of scan
// code to the key queue.
K C(char c) { return K{static_cast<std::uint8_t>(c), 0}; }

// `text`, `exitKey` and `exitMove` are the expected results. Enter and Esc give their codes 13 and
// 27 with a move of 0; down and page down give key 0 with the move 'P' or 'Q'. `col` counts text
// cells of 8 pixels, so 10 puts the field at x 80.
struct EntryCase {
  const char* what;
  std::string initial;
  int maxLen;
  std::vector<K> keys;
  std::string text;
  int exitKey;
  int exitMove;
  int col = 10;
};

TEST_F(Widgets, LineInputEditsAndEndsAsScripted) {
  // A field holds one character less than maxLen, for typed and initial text alike: "abcdef" with
  // 4 becomes "abc". The cursor starts after the initial text. In the last case "abcd" from column
  // 70 leaves it at 74; the first right types a space and moves to 75, the second is ignored, and
  // x gives "abcd x".
  const std::vector<EntryCase> cases = {
      {"maxLen 3 takes two characters", "", 3, {C('1'), C('2'), C('3'), kEnter}, "12", 13, 0},
      {"two backspaces", "abc", 10, {kBack, kBack, kEnter}, "a", 13, 0},
      {"left at the first column ignored", "abc", 10,
       {kLeft, kLeft, kLeft, kLeft, C('x'), kEnter}, "xabc", 13, 0},
      {"typing after two lefts inserts", "abc", 10, {kLeft, kLeft, C('x'), kEnter}, "axbc", 13, 0},
      {"down ends with P", "ab", 10, {C('c'), kDown}, "abc", 0, 'P'},
      {"keypad 2 acts as down", "ab", 10, {kKeypad2}, "ab", 0, 'P'},
      {"page down ends with Q", "", 10, {kPgDn}, "", 0, 'Q'},
      {"right at the end types a space", "ab", 10, {kRight, C('c'), kEnter}, "ab c", 13, 0},
      {"right after a left only moves", "ab", 10, {kLeft, kRight, C('c'), kEnter}, "abc", 13, 0},
      {"backspace and delete at the first column", "abc", 10,
       {kLeft, kLeft, kLeft, kBack, kDel, kEnter}, "abc", 13, 0},
      {"backspace in the middle", "abc", 10, {kLeft, kBack, kEnter}, "ac", 13, 0},
      {"delete in the middle leaves a trailing space", "abc", 10,
       {kLeft, kLeft, kDel, kEnter}, "ac ", 13, 0},
      {"esc keeps the text", "ab", 10, {C('c'), kEsc}, "abc", 27, 0},
      {"insert and function keys ignored", "a", 10, {kIns, kF1, C('b'), kEnter}, "ab", 13, 0},
      {"initial longer than the field", "abcdef", 4, {kEnter}, "abc", 13, 0},
      {"right ignored beyond column 74", "abcd", 20, {kRight, kRight, C('x'), kEnter}, "abcd x", 13,
       0, 70},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const K& k : c.keys) {
      // Character 0 marks a key that has only a scan code, queued as an extended key.
      if (k.ch == 0) dktest::Ext(k.scan);
      else dktest::Key(k.ch, k.scan);
    }
    ui::LineInput(c.col, 100, c.maxLen, c.initial);
    EXPECT_EQ(ui::lineText, c.text);
    EXPECT_EQ(ui::exitKey, c.exitKey);
    EXPECT_EQ(ui::exitMove, c.exitMove);
    // A key left over would mean the field ended before the last scripted key.
    EXPECT_EQ(plat::headless::Pending(), 0u);
  }
}

TEST_F(Widgets, LineInputDrawsCharactersInTheFieldColours) {
  state::Settings.panelFill = 7;
  state::Settings.panelText = 1;
  // The row is painted in the panel colour beforehand, so any pixel that is not 7 later was drawn
  // by the field.
  ui::FillBox(0, 100, 639, 109, 0, 7, 1);
  dktest::Type("AB");
  dktest::Key(8);
  dktest::Key(13);
  ui::LineInput(10, 100, 20, "");
  EXPECT_EQ(ui::lineText, "A");
  // "A" in the text colour in its cell (80,100)-(87,109).
  EXPECT_TRUE(AnyPixel(80, 100, 87, 109, 1));
  // The backspaced cell is cleared and the cursor is gone at the end.
  EXPECT_EQ(CountPixels(88, 100, 95, 109, 7), 80);
  // Row 108 lies just under the 8-pixel letters, where a cursor left behind would show. The 18
  // pixels span both cells and the start of a third.
  EXPECT_EQ(CountPixels(80, 108, 97, 108, 7), 18);
  EXPECT_EQ(ui::GetColor(), 1);

  // A deletion in the middle redraws the rest of the text one cell left.
  ui::FillBox(0, 100, 639, 109, 0, 7, 1);
  // The old text is drawn by hand so that there is something to shift, and "ac" at y 200 serves as
  // the model of the result.
  ui::SetColor(1);
  ui::OutTextXY(80, 100, "abc");
  ui::FillBox(0, 200, 639, 209, 1, 7, 1);
  ui::OutTextXY(80, 200, "ac");
  dktest::Ext(ui::kScanLeft);
  dktest::Ext(ui::kScanLeft);
  dktest::Ext(ui::kScanDelete);
  dktest::Key(13);
  ui::LineInput(10, 100, 20, "abc");
  // Three cells are compared, 24 pixels wide: the third must be blank, which shows that the old
  // "c" was wiped and not only copied left.
  for (int y = 0; y < 8; ++y)
    for (int x = 80; x < 104; ++x) ASSERT_EQ(Pixel(x, 100 + y), Pixel(x, 200 + y)) << x << "," << y;
}

TEST_F(Widgets, LineInputStaysWithinItsBuffer) {
  // Insertions after left steps can push the end past the field; the result
  // still keeps at most 255 characters.
  std::vector<K> keys;
  // Each round inserts one character and moves the cursor one place left overall. From 254
  // characters, 40 insertions would make 294, beyond the 255 allowed, while the cursor only gets
  // back to about 214, so the first ten characters stay x.
  for (int i = 0; i < 40; ++i) {
    keys.push_back(kLeft);
    keys.push_back(C('y'));
    keys.push_back(kLeft);
  }
  for (const K& k : keys) {
    if (k.ch == 0) dktest::Ext(k.scan);
    else dktest::Key(k.ch);
  }
  dktest::Key(13);
  ui::LineInput(0, 100, 255, std::string(300, 'x'));
  EXPECT_LE(ui::lineText.size(), 255u);
  EXPECT_EQ(ui::lineText.substr(0, 10), "xxxxxxxxxx");

  // Plain typing stops at maxLen - 1, so 254 of the 300 are kept; the rest are read and dropped,
  // and Enter still ends the field.
  dktest::Type(std::string(300, 'z'));
  dktest::Key(13);
  ui::LineInput(0, 100, 255, "");
  EXPECT_EQ(ui::lineText, std::string(254, 'z'));
}

TEST_F(Widgets, BarStepsByHeightPlusGap) {
  // The frame spans y 50 to 50 + 14 = 64 and x 100 to 300, in colour 15. With the gap a step is 14
  // + 2 = 16, so the next frame runs from 66 to 80, and the old one is redrawn in colour 0.
  ui::BarInit(100, 50, 200, 15, 0, 14, 1);
  EXPECT_EQ(ui::GetColor(), 0);
  EXPECT_EQ(Pixel(150, 50), 15);
  EXPECT_EQ(Pixel(150, 64), 15);
  ui::BarDown();
  EXPECT_EQ(ui::GetColor(), 15);
  EXPECT_EQ(ui::SelectionBar.y, 66);
  EXPECT_EQ(Pixel(150, 50), 0);
  EXPECT_EQ(Pixel(150, 64), 0);
  EXPECT_EQ(Pixel(150, 66), 15);
  EXPECT_EQ(Pixel(150, 80), 15);
  EXPECT_EQ(Pixel(300, 70), 15);
  ui::BarUp();
  EXPECT_EQ(Pixel(150, 50), 15);
  EXPECT_EQ(Pixel(150, 80), 0);

  // Without the gap a step is h; a frame run leaves every row outlined.
  ui::BarInit(10, 200, 50, 3, 3, 10, 0);
  // Both colours are 3, so moving on erases nothing. Steps of 10 put the top at 200, 210 and 220,
  // and the last bottom edge at 230.
  ui::BarDown();
  ui::BarDown();
  EXPECT_EQ(ui::SelectionBar.y, 220);
  EXPECT_EQ(Pixel(30, 200), 3);
  EXPECT_EQ(Pixel(30, 210), 3);
  EXPECT_EQ(Pixel(30, 230), 3);
}

TEST_F(Widgets, DateBannerPlacesItsFourParts) {
  ui::FillBox(0, 0, 639, 10, 0, 7, 1);
  ui::SetColor(0);
  // Only the month stands at the x given. The weekday begins 80 pixels before it, the day 30 after
  // and the year 50 after.
  ui::DrawDateBanner(135, 2);
  EXPECT_EQ(ui::currentDate.year, 1994);
  EXPECT_EQ(ui::currentDate.month, 3);
  EXPECT_EQ(ui::currentDate.day, 9);
  // Weekdays count from Sunday as 0, which makes Wednesday 3.
  EXPECT_EQ(ui::currentDate.weekday, 3);
  // Each part matches the same text drawn on its own at a known place, with
  // nothing just left or right of it.
  auto sameAsAlone = [](int x, const char* text) {
    // The model strip is repainted for every call, or the previous text would show through. It
    // lies 200 rows below the banner, so equal offsets can be compared.
    ui::FillBox(0, 200, 639, 210, 0, 7, 1);
    ui::SetColor(0);
    ui::OutTextXY(x, 202, text);
    // Six pixels past the text are checked as well, which is as far as the tightest gap allows:
    // "MAR" ends at 135 + 24 = 159 and the day starts at 165.
    const int width = 8 * static_cast<int>(std::string(text).size()) + 6;
    for (int y = 0; y < 8; ++y)
      for (int dx = -1; dx < width; ++dx)
        if (Pixel(x + dx, 2 + y) != Pixel(x + dx, 202 + y)) return false;
    return true;
  };
  // The letters must be exactly those the banner draws, since the comparison is by pixels.
  EXPECT_TRUE(sameAsAlone(55, "WENDESDAY"));
  EXPECT_TRUE(sameAsAlone(135, "MAR"));
  EXPECT_TRUE(sameAsAlone(165, "9"));
  EXPECT_TRUE(sameAsAlone(185, "1994"));
  // Makes sure there is ink at all; two blank areas would also have compared equal.
  EXPECT_TRUE(AnyPixel(165, 2, 172, 9, 0));
  // Nothing was erased: the rest of the bar is untouched.
  EXPECT_EQ(Pixel(300, 5), 7);
}

TEST_F(Widgets, TodayStringFormatsTheCurrentDateFields) {
  struct DateCase {
    int y, m, d;
    const char* text;
  };
  // The year is always two digits, 2000 giving "00", while month and day get no leading zero.
  for (const DateCase& c : {DateCase{2000, 1, 1, "1/1/00"}, DateCase{1994, 3, 7, "3/7/94"},
                            DateCase{1994, 12, 25, "12/25/94"}, DateCase{2001, 10, 5, "10/5/01"}}) {
    plat::headless::SetHostDate(c.y, c.m, c.d);
    ui::ReadCurrentDate();
    EXPECT_EQ(ui::TodayString(), c.text);
    EXPECT_EQ(ui::todayText, c.text);
  }
  // It formats the fields, not the clock.
  plat::headless::SetHostDate(1995, 6, 6);
  // ReadCurrentDate was not called after the clock changed, so the last case's date is still the
  // one formatted.
  EXPECT_EQ(ui::TodayString(), "10/5/01");
}

TEST_F(Widgets, PrinterNotReadyBoxedFormWaitsForAKey) {
  const dktest::PrinterNotReady noPrinter;
  ui::printerError = 0;
  // Queued before the call, because the boxed form does not return until a key comes.
  dktest::Key('q');
  ui::CheckPrinter(1);
  EXPECT_EQ(ui::printerError, 1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  EXPECT_EQ(ui::EventState.key, 'q');
  // The frame's corners lie three pixels outside the fill, which reaches from (100,100) to
  // (550,150).
  EXPECT_EQ(Pixel(97, 97), 0);
  EXPECT_EQ(Pixel(553, 153), 0);
  EXPECT_EQ(Pixel(100, 100), 7);
  EXPECT_EQ(Pixel(550, 150), 7);
  // " PRINTER ..." starts with a space: ink from x 208, in red.
  EXPECT_FALSE(AnyPixel(200, 110, 207, 117, 4));
  EXPECT_TRUE(AnyPixel(208, 110, 215, 117, 4));
  EXPECT_TRUE(AnyPixel(224, 120, 231, 127, 4));
  EXPECT_EQ(ui::GetColor(), 4);
}

TEST_F(Widgets, PrinterNotReadyPlainFormAndOtherModes) {
  const dktest::PrinterNotReady noPrinter;
  ui::FillBox(0, 0, 639, 349, 0, 7, 1);
  ui::SetColor(1);
  ui::printerError = 0;
  dktest::Key('q');
  ui::CheckPrinter(0);
  EXPECT_EQ(ui::printerError, 1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  // The plain form writes in the colour already set, here 1, straight onto the screen; the two
  // untouched pixels below show that no box was drawn.
  EXPECT_TRUE(AnyPixel(233, 144, 240, 151, 1));
  EXPECT_EQ(Pixel(100, 100), 7);
  EXPECT_EQ(Pixel(97, 97), 7);

  ui::FillBox(0, 0, 639, 349, 0, 7, 1);
  ui::printerError = 0;
  dktest::Key('q');
  ui::CheckPrinter(2);
  // Mode 2 reports nothing even with the printer not ready: the error stays 0, the key is still
  // waiting and all 640 * 350 pixels keep their colour.
  EXPECT_EQ(ui::printerError, 0);
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 7), 640 * 350);
}

}  // namespace
