#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <random>
#include <string>
#include <vector>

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
// F9, '~' is F3, '!' is Esc and '@' a click on CLEAR.
void Script(const std::string& keys) {
  for (char c : keys) {
    if (c == '\r') dktest::Key(13, 28);
    else if (c == '@') dktest::Click(30, 22);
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
      // The result goes on until CLEAR, also with an operator first.
      {"2+3=*4=", "20.00", 0},
      {"2+3=/5=", "1.00", 0},
      {"2+3=4*2=", "10.00", 0},
      {"2+3=-1=", "4.00", 0},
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
      {"8/0*3=", "24.00", 0},
      {"8/0-", "ERROR", 4},
      {"8/0+2+1=", "11.00", 0},
      {"12345678901234", "ERROR", 4},
      {"1234567890123", "1234567890123", 0},
      {"5+1234567890123*", "ERROR", 4},
      {"5+1234567890123*2=", "10.00", 0},
      {"5*1234567890123+2=", "7.00", 0},
      {"5+1234567890123=", "ERROR", 4},
      {"2+12345678901234=+0=", "2.00", 0},
      {many.c_str(), "ERROR", 4},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The calculator's algorithm read literally, step by step, over a key
// script: what the display shows at the end. The declared differences of the
// real calculator are switched on by `declared`, each marked where it acts:
// chains computed from left to right, "=" never applying the operator before
// its operand a second time, and ERROR for a result too large to hold.
struct Model {
  bool declared = false;
  double accumulator = 0, operand = 0;
  std::string entry;
  char pendingOp = '+', lastOp = '+', currentOp = '+';
  bool calcDone = false, errorShown = false;
  // The display: an entry, ERROR, a result with its operator, or blank.
  enum { kBlank, kEntry, kError, kResult } shown = kBlank;
  std::string shownText;
  double shownValue = 0;
  char shownOp = 0;

  static double Value(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return *end == 0 ? v : 0;
  }
  void Error() {
    shown = kError;
    errorShown = true;
  }
  // Declared: a result too large to hold shows ERROR and keeps the accumulator.
  bool Set(double v) {
    if (declared && !std::isfinite(v)) {
      Error();
      return false;
    }
    accumulator = v;
    return true;
  }
  void Show() {
    if (errorShown) return;
    shown = kResult;
    shownValue = operand;
    shownOp = currentOp;
    pendingOp = currentOp;
    currentOp = 0;
  }
  void Apply() {
    switch (lastOp) {
      case '+': if (!Set(accumulator + operand)) lastOp = '+'; break;
      case '-': if (!Set(accumulator - operand)) lastOp = '+'; break;
      case '*': if (!Set(accumulator * operand)) lastOp = '+'; break;
      case '/':
        lastOp = '+';
        if (operand == 0) Error();
        else Set(accumulator / operand);
        break;
      default: break;
    }
  }
  static bool IsOperator(int ch) {
    return ch == 13 || ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '=';
  }
  // One script character as the calculator reads it: its character (the key,
  // else the scan code), its key and whether it clicks CLEAR.
  static void Read(char c, int& ch, int& key, bool& clear) {
    key = c;
    clear = false;
    if (c == '\r') key = 13;
    if (c == '!') key = 27;
    if (c == '#' || c == '~' || c == '@') key = 0;
    ch = key != 0 ? key : c == '#' ? 67 : c == '~' ? 61 : 0;
    clear = c == '@';
  }
  void Entry(const std::string& keys, std::size_t& at) {
    operand = 0;
    entry.clear();
    errorShown = false;
    bool ended = false;
    char before = 0;
    int ch = 0;
    do {
      int key = 0;
      bool clear = false;
      Read(keys[at++], ch, key, clear);
      if (ch == 27) {
        calcDone = ended = errorShown = true;
        continue;
      }
      const bool operandChar = (ch >= '0' && ch <= '9') || ch == '.';
      if (operandChar || IsOperator(ch)) {
        if (operandChar && entry.size() < 13) {
          entry += static_cast<char>(ch);
          shown = kEntry;
          shownText = entry;
          ch = 0;
        } else if (entry.size() > 12) {
          Error();
          entry.clear();
        }
      }
      if (IsOperator(ch)) {
        if (ch == 13) ch = '=';
        currentOp = static_cast<char>(ch);
        ended = true;
        if (ch != '=') lastOp = static_cast<char>(ch);
        before = pendingOp;
        if (pendingOp == 0) pendingOp = static_cast<char>(ch);
        operand = Value(entry);
      }
      if (ch == 'C' || key == 'c' || clear) {
        accumulator = operand = 0;
        currentOp = lastOp = pendingOp = '+';
        entry.clear();
        shown = kBlank;
      }
    } while (!ended);
    bool stepFour = true;
    if (IsOperator(ch) && currentOp == '=') {
      Apply();
      Show();
      operand = accumulator;
      stepFour = !declared;  // declared: the result is not combined again
    } else if (declared && IsOperator(ch) && !errorShown && (before == '*' || before == '/')) {
      // Declared: left to right, the product or quotient is taken now.
      stepFour = false;
      if (before == '/' && operand == 0) {
        Error();
        pendingOp = '+';
      } else if (!Set(before == '*' ? accumulator * operand : accumulator / operand)) {
        pendingOp = '+';
      }
    }
    if (stepFour && pendingOp == '+') Set(accumulator + operand);
    if (stepFour && pendingOp == '-') Set(accumulator - operand);
    Show();
    errorShown = false;
  }
  // Runs a script that ends with Esc.
  void Run(const std::string& keys) {
    std::size_t at = 0;
    while (!calcDone && at < keys.size()) Entry(keys, at);
  }
};

// The display as read from the screen matches the model's: entries and ERROR
// as they stand, results to the cent with their operator.
::testing::AssertionResult SameDisplay(const Model& m, const Shown& s) {
  auto fail = [&] { return ::testing::AssertionFailure() << "shown \"" << s.text << "\" colour " << s.colour; };
  switch (m.shown) {
    case Model::kBlank: return s.text.empty() ? ::testing::AssertionSuccess() : fail() << ", model blank";
    case Model::kEntry:
      return s.text == m.shownText && s.colour == 0 ? ::testing::AssertionSuccess()
                                                     : fail() << ", model entry " << m.shownText;
    case Model::kError:
      return s.text == "ERROR" && s.colour == 4 ? ::testing::AssertionSuccess() : fail() << ", model ERROR";
    case Model::kResult: {
      const std::string op = m.shownOp != 0 ? std::string(" ") + m.shownOp : "";
      const bool opSame = s.text.size() >= op.size() && s.text.compare(s.text.size() - op.size(), op.size(), op) == 0;
      const double v = std::strtod(s.text.c_str(), nullptr);
      if (opSame && s.colour == 0 && std::fabs(v - m.shownValue) <= 0.0051)
        return ::testing::AssertionSuccess();
      return fail() << ", model " << m.shownValue << op;
    }
  }
  return fail();
}

std::string Shows(bool declared, const std::string& keys) {
  Model m;
  m.declared = declared;
  m.Run(keys + "!");
  if (m.shown == Model::kError) return "ERROR";
  if (m.shown == Model::kEntry) return m.shownText;
  if (m.shown == Model::kBlank) return "";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", m.shownValue);
  return m.shownOp != 0 ? buf + std::string(" ") + m.shownOp : buf;
}

// The model read literally gives the worked examples; the declared
// differences change only the chains, and ERROR at "=" standing alone.
TEST(CalculatorModel, ReadLiterallyGivesTheWorkedExamples) {
  const struct {
    const char* keys;
    const char* literal;
    const char* declared;
  } cases[] = {
      {"2+", "2.00 +", "2.00 +"},
      {"2+3=", "5.00", "5.00"},
      {"2+3*4=", "20.00", "20.00"},
      {"8/0=", "ERROR", "ERROR"},
      {"2+3=4+1=", "10.00", "10.00"},
      {"2+3=C4+1=", "5.00", "5.00"},
      {"1/3=", "0.33", "0.33"},
      {"2+3=*4=", "20.00", "20.00"},
      {"2+3=/5=", "1.00", "1.00"},
      {"2+3=4*2=", "10.00", "10.00"},
      {"6*3-2=", "4.00", "16.00"},
      {"6*3*2=", "12.00", "36.00"},
      {"2+12345678901234=+0=", "4.00", "2.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Shows(false, c.keys), c.literal);
    EXPECT_EQ(Shows(true, c.keys), c.declared);
  }
}

// Thousands of random key scripts: the calculator shows what the literal
// reading with the declared differences shows.
TEST_F(Calculator, FollowsTheAlgorithmOnRandomScripts) {
  std::mt19937 random(17);
  const std::string keys = "0123456789.+-*/=\rCc#~@x";
  const std::vector<int> weights = {6, 6, 6, 6, 6, 6, 3, 3, 3, 3, 3, 6, 5, 5, 5, 6, 2, 1, 1, 1, 1, 1, 1};
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  int compared = 0, differing = 0;
  for (int run = 0; run < 3000; ++run) {
    std::string script;
    const int length = 1 + static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i) {
      if (random() % 60 == 0) script += std::string(13 + random() % 2, '7');  // an over-long entry
      script += keys[pick(random)];
    }
    Model model;
    model.declared = true;
    model.Run(script + "!");
    if (model.shown == Model::kResult && std::fabs(model.shownValue) >= 1e6) continue;  // wider than the display
    differing += Shows(false, script) != Shows(true, script);
    Script(script + "!");
    ui::RunCalculator();
    std::string shown = script;  // Enter written as \r
    for (std::size_t i = 0; (i = shown.find('\r', i)) != std::string::npos;) shown.replace(i, 1, "\\r");
    EXPECT_TRUE(SameDisplay(model, ReadDisplay())) << "keys " << shown;
    ++compared;
  }
  EXPECT_GT(compared, 2500);
  EXPECT_GT(differing, 0);  // the declared chains come up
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
