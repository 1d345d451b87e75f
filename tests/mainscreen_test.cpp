/*
 * Draws the main screen and its two button bars into the 640 by 350 pixel buffer and checks the
 * result by colour. Single pixels stand for areas and lines, and 8x8 cells searched for a colour
 * stand for text, so no glyph shapes are compared. The settings are changed before a draw, because
 * the drawing reads them then. The second bar is drawn over a finished main screen, which lets the
 * tests see that nothing of the first bar remains.
 */
#include <vector>

#include "harness.h"
#include "platform/core/surface.h"
#include "shell/mainscreen.h"
#include "state/settings.h"
#include "ui/graph.h"

namespace {

using dktest::AnyPixel;
using dktest::CountPixels;
using dktest::Pixel;

class MainScreen : public dktest::AppTest {};

// One pixel and the colour it must have; `what` names it when the check fails.
struct Spot {
  int x, y, colour;
  const char* what;
};

TEST_F(MainScreen, AreasAndLinesWithTheDefaultSettings) {
  shell::DrawMainScreen();
  EXPECT_EQ(plat::screen.palette[2], 17);
  EXPECT_EQ(ui::GetColor(), 0);
  // The work area's dots repeat every four rows: 0x88 (bits 10001000) sets x%8 0 and 4 where y%4
  // is 0, and 0x22 (00100010) sets x%8 2 and 6 where y%4 is 2. Odd rows are empty. So (6,38) is a
  // dot, as 38%4 is 2, and row 332 is a 0x88 row.
  const Spot spots[] = {
      {450, 5, 7, "title bar"},
      {639, 0, 7, "title bar right end"},
      {300, 11, 0, "row between title and bar"},
      {300, 13, 0, "row between title and bar"},
      {300, 14, 8, "bar top row"},
      {639, 20, 8, "bar right of More"},
      {77, 25, 8, "bar between Ideabin and Note"},
      {300, 30, 8, "bar over the strip, below a button"},
      {300, 34, 8, "bar bottom row"},
      {300, 35, 0, "row between bar and work area"},
      {300, 37, 0, "row between bar and work area"},
      {0, 40, 2, "work area dot (row 0x88, x%8 0)"},
      {4, 40, 2, "work area dot (row 0x88, x%8 4)"},
      {1, 40, 0, "work area gap"},
      {0, 41, 0, "work area empty row"},
      {2, 42, 2, "work area dot (row 0x22, x%8 2)"},
      {6, 38, 2, "work area first row (0x22)"},
      {0, 332, 2, "work area last row (0x88)"},
      {0, 336, 0, "row between work area and bottom bar"},
      {4, 336, 0, "row between work area and bottom bar"},
      {300, 345, 7, "bottom bar"},
      {45, 5, 0, "title separator"},
      {46, 5, 7, "beside the title separator"},
      {600, 5, 0, "title separator"},
      {30, 345, 0, "bottom separator"},
      {31, 345, 7, "beside the bottom separator"},
      {610, 345, 0, "bottom separator"},
      {520, 1, 7, "clock box"},
      {595, 9, 7, "clock box"},
  };
  for (const Spot& s : spots) EXPECT_EQ(Pixel(s.x, s.y), s.colour) << s.what;

  // An 8x8 character cell with its top left corner at x,y. `ink` false means the colour must not
  // occur anywhere in it.
  struct Text {
    int x, y, colour;
    bool ink;
    const char* what;
  };
  // Characters are 8 pixels apart: the "[" at 258 puts the "]", 12 characters on, at 258 + 96 =
  // 354. The two rows for the "e" of Help show that the red stops after the key letter.
  const Text texts[] = {
      {5, 2, 4, true, "red H of Help"},
      {13, 2, 0, true, "e of Help"},
      {13, 2, 4, false, "e of Help not red"},
      {610, 2, 0, true, "ESC"},
      {626, 2, 0, true, "C of ESC"},
      {250, 2, 0, false, "leading space of [MAIN SCREEN]"},
      {258, 2, 0, true, "[ of [MAIN SCREEN]"},
      {354, 2, 0, true, "] of [MAIN SCREEN]"},
      {55, 2, 0, true, "weekday"},
      {185, 2, 0, true, "year"},
      {525, 2, 0, true, "clock hours"},
      {50, 340, 0, false, "leading spaces of the banner"},
      {66, 340, 0, true, "D of DESKWARD"},
      {194, 340, 0, true, "last digit of 1.6"},
      {579, 21, 4, true, "red M of More"},
  };
  for (const Text& t : texts)
    EXPECT_EQ(AnyPixel(t.x, t.y, t.x + 7, t.y + 7, t.colour), t.ink) << t.what;
}

// Left and right edge as the checks count them; the outline's right side lies at x2 + 2.
struct Button {
  int x1, x2;
};
// The last button ends at 636, so the bar pixel tested beside it, 636 + 3, is column 639, the
// screen's last.
constexpr Button kFirst[] = {{3, 73},    {80, 119},  {125, 196}, {202, 248}, {255, 295},
                             {302, 374}, {380, 443}, {450, 498}, {504, 568}, {574, 636}};
constexpr Button kSecond[] = {{3, 73}, {80, 193}, {200, 280}, {287, 340}, {347, 440}};
// Drawn in the second bar only while printerOption is 1.
constexpr Button kAlarm[] = {{447, 530}, {537, 630}};

// Holds for buttons of both bars. The bar's colour is passed in because a setting changes it,
// while outline, face and key letter keep theirs.
void ExpectButton(const Button& b, int barColour) {
  SCOPED_TRACE(b.x1);
  EXPECT_EQ(Pixel(b.x1, 17), 0);            // outer outline
  EXPECT_EQ(Pixel(b.x2 + 2, 25), 0);        // outer outline, right
  EXPECT_EQ(Pixel(b.x2 - 1, 19), 7);        // face
  EXPECT_EQ(Pixel(b.x2 + 3, 25), barColour);  // bar beside it
  // The key letter's cell starts 5 pixels into the button: 574 + 5 = 579 for the M of More.
  EXPECT_TRUE(AnyPixel(b.x1 + 5, 21, b.x1 + 12, 28, 4));  // red key letter
}

TEST_F(MainScreen, FirstBarButtons) {
  shell::DrawMainScreen();
  for (const Button& b : kFirst) ExpectButton(b, 8);
  // The caption after the key letter is black: "o" of "More >>".
  EXPECT_TRUE(AnyPixel(587, 21, 594, 28, 0));
  EXPECT_FALSE(AnyPixel(587, 21, 594, 28, 4));
  shell::DrawFirstBar();
  // A bar drawn alone leaves the red of the key letters as the current colour; the full screen
  // leaves 0.
  EXPECT_EQ(ui::GetColor(), 4);
}

TEST_F(MainScreen, SecondBarWithAndWithoutTheAlarmButtons) {
  for (int option : {1, 0}) {
    SCOPED_TRACE(option);
    state::Settings.printerOption = static_cast<std::uint8_t>(option);
    // Brings the first bar back on each pass, so the second has something to cover.
    shell::DrawMainScreen();
    shell::DrawSecondBar();
    EXPECT_EQ(ui::GetColor(), 4);
    for (const Button& b : kSecond) ExpectButton(b, 8);
    // "F1" red as a whole, "Calculator" black.
    EXPECT_TRUE(AnyPixel(93, 21, 100, 28, 4));
    EXPECT_FALSE(AnyPixel(109, 21, 116, 28, 4));
    if (option == 1) {
      for (const Button& b : kAlarm) ExpectButton(b, 8);
    } else {
      // Columns 446 to 639 are 194 and rows 14 to 34 are 21: with the option off, every pixel
      // there is plain bar.
      EXPECT_EQ(CountPixels(446, 14, 639, 34, 8), 194 * 21);
    }
    // The first bar's red M is gone.
    EXPECT_FALSE(AnyPixel(579, 21, 586, 28, 4));
  }
}

TEST_F(MainScreen, BarColourOfTheFacesOnlyChangesTheBar) {
  shell::DrawMainScreen();
  std::vector<std::uint8_t> before(&plat::screen.pixels[0][0], &plat::screen.pixels[0][0] + 640 * 350);
  // The same colour as the button faces, so only the outlines still set the buttons apart.
  state::Settings.barColour = 7;
  shell::DrawMainScreen();
  for (const Button& b : kFirst) ExpectButton(b, 7);
  EXPECT_EQ(Pixel(639, 20), 7);
  EXPECT_EQ(Pixel(300, 34), 7);
  // Rows 14 to 34 are the bar and are left out. The clock in the title bar is compared too, so
  // both draws must show the same time.
  int changedOutsideBar = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if ((y < 14 || y > 34) && plat::screen.pixels[y][x] != before[static_cast<std::size_t>(y * 640 + x)])
        ++changedOutsideBar;
  EXPECT_EQ(changedOutsideBar, 0);
}

TEST_F(MainScreen, WorkAreaFollowsThePatternAndPaletteSettings) {
  state::activePattern = 1;
  state::Settings.backColour = 5;
  state::Settings.paletteTwo = 40;
  shell::DrawMainScreen();
  EXPECT_EQ(plat::screen.palette[2], 40);
  // This pattern fills without gaps: all 640 columns of rows 38 to 332, 295 rows, have the back
  // colour.
  EXPECT_EQ(CountPixels(0, 38, 639, 332, 5), 640 * 295);
}

}  // namespace
