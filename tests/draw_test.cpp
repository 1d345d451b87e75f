#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "ui/console.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace {

using dktest::Pixel;

class Draw : public dktest::AppTest {};

TEST_F(Draw, InitGraphicsGivesTheStandardPaletteAndABlackScreen) {
  ui::FillBox(0, 0, 720, 350, 0, 4, 1);
  ui::SetPalette(2, 17);
  ui::InitGraphics();
  EXPECT_EQ(dktest::CountPixels(0, 0, 639, 349, 0), 640 * 350);
  const std::uint8_t ega[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(plat::screen.palette[i], ega[i]) << i;
}

TEST_F(Draw, PatternsAreAnchoredToTheScreen) {
  // Every pattern: a box from x = 1 shows the same dots as one from x = 0.
  for (int pattern = 0; pattern < 12; ++pattern) {
    ui::FillBox(0, 0, 20, 15, 0, 9, pattern);
    int first[16][20];
    for (int y = 0; y < 16; ++y)
      for (int x = 1; x < 20; ++x) first[y][x] = Pixel(x, y);
    ui::FillBox(0, 0, 20, 15, 0, 6, 1);
    ui::FillBox(1, 0, 20, 15, 0, 9, pattern);
    for (int y = 0; y < 16; ++y)
      for (int x = 1; x < 20; ++x) ASSERT_EQ(Pixel(x, y), first[y][x]) << pattern << " " << x << "," << y;
    // Set bits in the fill colour, clear bits in colour 0.
    for (int y = 0; y < 8; ++y)
      for (int x = 1; x < 9; ++x) {
        const bool set = ui::kFillPatterns[pattern][y] & (0x80 >> (x & 7));
        ASSERT_EQ(Pixel(x, y), set ? 9 : 0) << pattern;
      }
  }
}

TEST_F(Draw, CloseDotsOfTheWorkArea) {
  ui::FillBox(0, 38, 720, 332, 0, 2, 11);
  struct { int x, y, colour; } cases[] = {
      {0, 40, 2}, {4, 40, 2}, {1, 40, 0}, {2, 42, 2}, {6, 42, 2}, {0, 42, 0}, {0, 41, 0}, {638, 40, 0}, {636, 40, 2}};
  for (auto c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Draw, PrimitivesClipAndLeaveTheirColour) {
  ui::FillBox(600, 300, 720, 650, 5, 3, 1);
  EXPECT_EQ(Pixel(639, 349), 3);
  EXPECT_EQ(ui::GetColor(), 5);
  ui::SetColor(14);
  ui::Line(630, 10, 700, 10);  // runs off the right edge harmlessly
  EXPECT_EQ(Pixel(639, 10), 14);
  ui::OutTextXY(636, 100, "WW");
  ui::DrawButton(10, 17, 60, 30, 0, 7, "Help");
  EXPECT_EQ(ui::GetColor(), 4);
  ui::DrawArrowBox(100, 100, 0);
  EXPECT_EQ(ui::GetColor(), 0);
  ui::DrawTriangleBox(200, 100, 1);
  EXPECT_EQ(ui::GetColor(), 0);
}

TEST_F(Draw, ButtonEdgesFaceAndRedKeyLetter) {
  ui::FillBox(0, 0, 720, 350, 0, 1, 1);
  ui::DrawButton(574, 17, 636, 30, 0, 7, "More >>");
  struct { int x, y, colour; } cases[] = {
      {573, 16, 7},    // light-grey top-left edge
      {600, 16, 7},    // top edge
      {574, 17, 0},    // the last outline (x1,y1)-(x2+2,y2+2) is black
      {575, 20, 7},    // face
      {637, 31, 8},    // inner shadow outline (x1,y1)-(x2+1,y2+1)
      {638, 32, 0},    // outer outline
      {638, 20, 0},    // right edge of the outer outline
      {640 - 1, 33, 1},  // outside untouched
  };
  for (auto c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  // "M" red, "ore >>" black.
  EXPECT_TRUE(dktest::AnyPixel(579, 21, 586, 28, 4));
  EXPECT_FALSE(dktest::AnyPixel(587, 21, 634, 28, 4));
  EXPECT_TRUE(dktest::AnyPixel(587, 21, 634, 28, 0));
  // A caption that begins with a space has no red letter.
  ui::DrawButton(10, 17, 60, 30, 0, 7, " x");
  EXPECT_FALSE(dktest::AnyPixel(10, 17, 60, 30, 4));
}

// Every code 1-254 has its own shape in both fonts: the double and mixed
// box lines are not drawn as single ones, nor the triangles as arrows. Only
// the space is blank. Characters that truly look alike would be named in
// kLookAlikes; the fonts have none.
TEST(Glyphs, EveryCodeDrawsItsOwnCharacter) {
  constexpr std::array<std::pair<int, int>, 0> kLookAlikes{};
  auto lookAlike = [&](int a, int b) {
    for (const auto& [x, y] : kLookAlikes)
      if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
  };
  auto check = [&](const char* font, auto& glyphs, std::size_t size) {
    SCOPED_TRACE(font);
    const std::uint8_t blank[14] = {};
    for (int a = 1; a <= 254; ++a) {
      EXPECT_EQ(std::memcmp(glyphs[a], blank, size) == 0, a == 32) << "code " << a;
      for (int b = a + 1; b <= 254; ++b) {
        if (plat::kCp437Unicode[a] == plat::kCp437Unicode[b] || lookAlike(a, b)) continue;
        EXPECT_NE(std::memcmp(glyphs[a], glyphs[b], size), 0) << "codes " << a << " and " << b;
      }
    }
  };
  check("8x8", plat::kFont8, 8);
  check("8x14", plat::kFont14, 14);
  // A double line is two strokes (the 8x14 double horizontal line).
  EXPECT_EQ(plat::kFont14[0xCD][5] | plat::kFont14[0xCD][7], 0xFF);
  EXPECT_EQ(plat::kFont14[0xCD][6], 0x00);
}

TEST_F(Draw, ConsoleTextGridAndScrolling) {
  ui::ConsoleGotoXY(1, 4);
  ui::ConsoleWrite("X");
  EXPECT_FALSE(dktest::AnyPixel(0, 0, 7, 41, 7));
  EXPECT_TRUE(dktest::AnyPixel(0, 42, 7, 55, 7));
  EXPECT_EQ(ui::ConsoleCol(), 2);
  // Console text is colour 7 on colour-0 cells whatever the drawing colour.
  ui::FillBox(0, 0, 720, 350, 4, 3, 1);
  ui::ConsoleGotoXY(3, 25);
  ui::ConsoleWrite("A");
  EXPECT_TRUE(dktest::AnyPixel(16, 336, 23, 349, 7));
  EXPECT_TRUE(dktest::AnyPixel(16, 336, 23, 349, 0));
  EXPECT_FALSE(dktest::AnyPixel(16, 336, 23, 349, 3));
  // A line end on row 25 scrolls the whole screen up by one cell row.
  ui::ConsoleWriteLn();
  EXPECT_EQ(ui::ConsoleRow(), 25);
  EXPECT_EQ(ui::ConsoleCol(), 1);
  EXPECT_TRUE(dktest::AnyPixel(16, 322, 23, 335, 7));
  EXPECT_EQ(dktest::CountPixels(0, 336, 639, 349, 0), 640 * 14);
  EXPECT_EQ(Pixel(100, 0), 3);
}

TEST_F(Draw, PaletteEntryRecoloursWhatIsDrawn) {
  ui::FillBox(0, 38, 720, 332, 0, 2, 1);
  ui::SetPalette(2, 17);
  EXPECT_EQ(Pixel(300, 100), 2);
  EXPECT_EQ(plat::screen.palette[2], 17);
  EXPECT_EQ(plat::EgaToRgb(17), 0x0055AAu);  // blue at two thirds, green at one third
  EXPECT_EQ(plat::EgaToRgb(63), 0xFFFFFFu);
  EXPECT_EQ(plat::EgaToRgb(20), 0xAA5500u);  // brown
}

TEST_F(Draw, BeepIsA900HzToneOf25Ms) {
  ui::Beep();
  ui::Beep();
  const auto& tones = plat::headless::Tones();
  ASSERT_EQ(tones.size(), 2u);
  for (const auto& t : tones) {
    EXPECT_EQ(t.hz, 900);
    EXPECT_EQ(t.lengthMs, 25);
  }
  EXPECT_EQ(tones[1].startMs, tones[0].startMs + 25);  // no pause between beeps
}

}  // namespace
