#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>
#include <string>

#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "state/settings.h"
#include "ui/calculator.h"
#include "ui/draw.h"
#include "ui/event.h"

namespace {

using dktest::Pixel;

// What the display shows: its text read back glyph by glyph (the result's
// operator after one space) and the colour it is drawn in.
struct Shown {
  std::string text;
  int colour = -1;
};

// The character whose 8x8 glyph is drawn at (x, 96) in colours other than 7,
// with nothing else in the cell; 0 for an empty cell, '?' when none fits.
char GlyphAt(int x) {
  std::uint8_t rows[8];
  bool any = false;
  for (int r = 0; r < 8; ++r) {
    rows[r] = 0;
    for (int c = 0; c < 8; ++c)
      if (Pixel(x + c, 96 + r) != 7) rows[r] = static_cast<std::uint8_t>(rows[r] | (0x80 >> c));
    any = any || rows[r] != 0;
  }
  if (!any) return 0;
  for (int ch = 33; ch < 127; ++ch)
    if (std::memcmp(plat::kFont8[ch], rows, 8) == 0) return static_cast<char>(ch);
  return '?';
}

Shown ReadDisplay() {
  Shown s;
  for (int y = 88; y <= 110; ++y)
    for (int x = 216; x <= 416; ++x)
      if (Pixel(x, y) != 7) {
        if (s.colour < 0) s.colour = Pixel(x, y);
        if (Pixel(x, y) != s.colour) s.colour = 99;  // mixed colours
      }
  std::string cells;
  for (int x = 216; x < 400; x += 8) cells += GlyphAt(x) == 0 ? ' ' : GlyphAt(x);
  // Place 13 of a long entry starts at x 400; the result's operator at 403.
  if (char at400 = GlyphAt(400); at400 != 0 && at400 != '?') cells += at400;
  const std::size_t a = cells.find_first_not_of(' '), b = cells.find_last_not_of(' ');
  s.text = a == std::string::npos ? "" : cells.substr(a, b - a + 1);
  if (char op = GlyphAt(403); op != 0 && op != '?' && GlyphAt(400) == '?') s.text += std::string(" ") + op;
  return s;
}

// Script characters: typed as on a US keyboard, but '\r' is Enter, '#' is
// F9, '~' is F3 and '!' is Esc.
void Script(const std::string& keys) {
  for (char c : keys) {
    if (c == '\r') dktest::Key(13, 28);
    else if (c == '#') dktest::Ext(67);
    else if (c == '~') dktest::Ext(61);
    else if (c == '!') dktest::Key(27, 1);
    else dktest::Type(std::string(1, c));
  }
}

struct Case {
  const char* keys;
  const char* text;
  int colour;
};

void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->keys);
    Script(std::string(c->keys) + "!");
    ui::RunCalculator();
    const Shown s = ReadDisplay();
    EXPECT_EQ(s.text, c->text);
    EXPECT_EQ(s.colour, c->colour);
  }
}

class Calculator : public dktest::AppTest {};

TEST_F(Calculator, KeyScriptsShowTheirResult) {
  const std::string many = [] {
    std::string s;
    for (int i = 0; i < 28; ++i) s += "99999999999*";
    return s + "99999999999=";
  }();
  const Case cases[] = {
      {"2+3=", "5.00", 0},
      {"2+", "2.00 +", 0},
      {"2+3\r", "5.00", 0},
      {"10-4=", "6.00", 0},
      {"8/2=", "4.00", 0},
      {"6*7=", "42.00", 0},
      {"5-8=", "-3.00", 0},
      {"12.5", "12.5", 0},
      // Left to right, without precedence; products and quotients are kept.
      {"2+3*4=", "20.00", 0},
      {"6*3-2=", "16.00", 0},
      {"6*3*2=", "36.00", 0},
      {"9/3/3=", "1.00", 0},
      {"6*3-", "3.00 -", 0},
      // The result goes on until CLEAR.
      {"2+3=4+1=", "10.00", 0},
      {"2+3=C4+1=", "5.00", 0},
      {"2+3=c4+1=", "5.00", 0},
      {"2+3=#4+1=", "5.00", 0},
      {"2+3~", "5.00", 0},
      {"2+3=4=", "9.00", 0},
      // "=" divides once and then adds.
      {"8/2=2=", "6.00", 0},
      // Two decimals, ties away from zero.
      {"1/3=", "0.33", 0},
      {"2/3=", "0.67", 0},
      {"0.125+0=", "0.13", 0},
      {"1.005+0=", "1.01", 0},
      {"0.005-0.01=", "-0.01", 0},
      {"0.001-0.002=", "0.00", 0},
      {"999.995+0=", "1000.00", 0},
      {".5+5.=", "5.50", 0},
      {"1.5.5+1=", "1.00", 0},
      {".+1=", "1.00", 0},
      // Errors keep the accumulator; the next operand is added to it.
      {"8/0=", "ERROR", 4},
      {"8/0=2=", "10.00", 0},
      {"8/0+2=", "10.00", 0},
      {"8/0*3=", "11.00", 0},
      {"12345678901234", "ERROR", 4},
      {"1234567890123", "1234567890123", 0},
      {"5+1234567890123*", "ERROR", 4},
      {"5+1234567890123*2=", "7.00", 0},
      {"5+1234567890123=", "ERROR", 4},
      {"2+12345678901234=+0=", "2.00", 0},
      {many.c_str(), "ERROR", 4},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(Calculator, NumbersIgnoreTheLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
  const char* got = nullptr;
  for (const char* name : names)
    if ((got = std::setlocale(LC_ALL, name)) != nullptr) break;
  if (got == nullptr) GTEST_SKIP() << "no de_DE locale on this machine (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  const std::locale previous = std::locale::global(std::locale(got));
  const Case cases[] = {
      {"2.5*2=", "5.00", 0},
      {"2.50+0=", "2.50", 0},
      {"1/4=", "0.25", 0},
      {"1234.5*2=", "2469.00", 0},
  };
  RunCases(std::begin(cases), std::end(cases));
  std::locale::global(previous);
  std::setlocale(LC_ALL, before.c_str());
}

TEST_F(Calculator, DrawsItsPictureOverTheCallersScreen) {
  state::Settings.titleColour = 3;
  state::Settings.barColour = 5;
  ui::FillBox(0, 0, 639, 349, 0, 14, 1);  // the caller's screen
  Script("!");
  ui::RunCalculator();
  EXPECT_EQ(Pixel(600, 200), 14);  // left alone around the picture
  EXPECT_EQ(Pixel(455, 295), 0);   // shadow
  EXPECT_EQ(Pixel(192, 72), 8);    // body
  EXPECT_EQ(Pixel(215, 100), 0);   // display frame
  EXPECT_EQ(Pixel(200, 200), 7);   // outline
  EXPECT_EQ(Pixel(220, 140), 7);   // a key frame
  EXPECT_EQ(Pixel(300, 100), 7);   // display
  EXPECT_EQ(Pixel(100, 5), 3);     // title bar
  EXPECT_EQ(Pixel(25, 5), 0);
  EXPECT_TRUE(dktest::AnyPixel(610, 2, 633, 9, 0));  // ESC
  EXPECT_TRUE(dktest::AnyPixel(280, 2, 359, 9, 0));  // CALCULATOR
  EXPECT_EQ(Pixel(300, 20), 5);    // button bar
  EXPECT_EQ(Pixel(30, 19), 7);     // CLEAR
  EXPECT_EQ(ReadDisplay().text, "");
}

TEST_F(Calculator, ClicksClearOrCloseAndNothingElse) {
  struct ClickCase {
    const char* name;
    int x, y;
    std::uint16_t buttons;
    const char* text;  // after "2+3=", the click, "4+1=" and Esc
  } cases[] = {
      {"CLEAR", 30, 22, 1, "5.00"},
      {"far below CLEAR", 63, 340, 1, "5.00"},
      {"right of CLEAR", 64, 22, 1, "10.00"},
      {"right button on CLEAR", 30, 22, 2, "10.00"},
      {"a key of the picture", 235, 145, 1, "10.00"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Script("2+3=");
    dktest::Click(c.x, c.y, c.buttons);
    Script("4+1=!");
    ui::RunCalculator();
    EXPECT_EQ(ReadDisplay().text, c.text);
  }

  // The ESC corner closes; what follows it stays unread.
  Script("12");
  dktest::Click(601, 12);
  Script("3");
  ui::RunCalculator();
  EXPECT_EQ(ReadDisplay().text, "12");
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(ui::EventState.key, 0);
  EXPECT_EQ(ui::EventState.mouseButtons, 0);
}

TEST_F(Calculator, EachOpeningStartsFromZeroButEscKeepsTheDisplay) {
  Script("2+3=!");
  ui::RunCalculator();
  Script("4+1=!");
  ui::RunCalculator();
  EXPECT_EQ(ReadDisplay().text, "5.00");
  Script("7+8!");  // Esc ends an entry half typed: nothing more is drawn
  ui::RunCalculator();
  EXPECT_EQ(ReadDisplay().text, "8");
}

}  // namespace
