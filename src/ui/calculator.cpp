// The pop-up calculator: a keypad picture drawn over the caller's screen,
// worked from the keyboard; CLEAR and the ESC corner are its only mouse
// targets. Operators act from left to right, without precedence.
#include "ui/calculator.h"

#include <charconv>
#include <cmath>
#include <string>

#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace ui {

namespace {

constexpr std::size_t kEntryMax = 13;
constexpr int kEnter = 13;
constexpr int kEsc = 27;

// Program-wide, kept between uses; CalcInit resets all but the operand.
double accumulator = 0;
double operand = 0;
// The characters typed for the operand share the line input's scratch text.
std::string& entryText = lineText;
char pendingOp = '+';  // combines the accumulator with the operand it ends
char lastOp = '+';     // the last operator but "=", applied again by "="
char currentOp = '+';  // the operator that ended the operand; 0 when none
bool calcDone = false;
bool errorShown = false;  // ERROR stands: the result display is held back

bool IsOperand(int ch) { return (ch >= '0' && ch <= '9') || ch == '.'; }
bool IsOperator(int ch) {
  return ch == kEnter || ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '=';
}

void ClearDisplay() { FillBox(216, 88, 416, 110, 7, 7, 1); }
void ClearResultLine() { FillBox(216, 96, 416, 110, 7, 7, 1); }

void DrawCalculator() {
  FillBox(195, 75, 460, 300, 0, 0, 1);
  FillBox(190, 70, 445, 290, 0, 8, 1);
  SetColor(0);
  Rectangle(215, 87, 418, 111);
  SetColor(7);
  Rectangle(200, 80, 430, 120);
  Rectangle(200, 80, 430, 280);
  OutTextXY(224, 144, " 7     8     9      /");
  OutTextXY(224, 180, " 4     5     6      *");
  OutTextXY(224, 216, " 1     2     3      -");
  OutTextXY(224, 252, " 0     .     =      +");
  constexpr int kColumns[4][2] = {{220, 250}, {270, 300}, {320, 350}, {370, 405}};
  constexpr int kRows[4][2] = {{135, 155}, {175, 195}, {210, 230}, {245, 265}};
  for (const auto& column : kColumns)
    for (const auto& row : kRows) Rectangle(column[0], row[0], column[1], row[1]);
  ClearDisplay();
  FillBox(0, 0, 720, 10, 0, state::Settings.titleColour, 1);
  OutTextXY(280, 2, "CALCULATOR");
  Line(25, 0, 25, 10);
  Line(600, 0, 600, 10);
  OutTextXY(610, 2, "ESC");
  FillBox(0, 14, 720, 34, 0, state::Settings.barColour, 1);
  DrawButton(10, 17, 60, 30, 0, 7, "CLEAR");
}

// The operand typed: digits with at most one decimal point, read the same
// under every locale; an empty or malformed entry counts as 0.
double EntryValue(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return error == std::errc() && stop == end ? value : 0;
}

// Two decimals with ties away from zero, written the same under every
// locale. The value is first taken to 15 significant digits, so that 0.125
// and 1.005 round up as they read.
std::string FixedTwo(double v) {
  char buf[40];
  const auto done = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  const std::string s(buf, done.ptr);  // d.dddddddddddddde[+-]xx
  const std::size_t e = s.find('e');
  const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  int exponent = 0;
  const std::size_t expAt = e + 1 + (s[e + 1] == '+' ? 1 : 0);
  std::from_chars(s.data() + expAt, s.data() + s.size(), exponent);
  const int keep = exponent + 3;  // digits up to the second decimal
  std::string kept;
  for (int i = 0; i < keep; ++i)
    kept += static_cast<std::size_t>(i) < digits.size() ? digits[static_cast<std::size_t>(i)] : '0';
  if (keep >= 0 && static_cast<std::size_t>(keep) < digits.size() &&
      digits[static_cast<std::size_t>(keep)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  if (kept.size() < 3) kept.insert(0, 3 - kept.size(), '0');
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  kept.insert(kept.size() - 2, ".");
  return v < 0 && !zero ? "-" + kept : kept;
}

void CalcError() {
  ClearDisplay();
  SetColor(4);
  OutTextXY(256, 96, "     ERROR");
  errorShown = true;
}

// The accumulator combined with the operand by the operator; false, with
// ERROR shown and the accumulator kept, when the result cannot be held.
bool Combine(char op, double value) {
  double result = accumulator;
  switch (op) {
    case '+': result = accumulator + value; break;
    case '-': result = accumulator - value; break;
    case '*': result = accumulator * value; break;
    case '/':
      if (value == 0) {
        CalcError();
        return false;
      }
      result = accumulator / value;
      break;
    default: return true;
  }
  if (!std::isfinite(result)) {
    CalcError();
    return false;
  }
  accumulator = result;
  return true;
}

// "=" applies the last operator; a division is applied once, then "=" adds,
// and so does the next "=" after a result too large to hold.
void CalcApply() {
  const char op = lastOp;
  if (op == '/') lastOp = '+';
  if (!Combine(op, operand)) lastOp = '+';
}

void CalcShow() {
  if (errorShown) return;
  std::string text = FixedTwo(operand);
  if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  ClearResultLine();
  SetColor(0);
  OutTextXY(320, 96, text);
  if (currentOp != 0) OutTextXY(403, 96, std::string(1, currentOp));
  pendingOp = currentOp;
  currentOp = 0;
}

void CalcInit() {
  accumulator = 0;
  calcDone = false;
  pendingOp = lastOp = currentOp = '+';
}

void Clear() {
  accumulator = 0;
  operand = 0;
  currentOp = lastOp = pendingOp = '+';
  entryText.clear();
  ClearResultLine();
}

// One event: the character is the key, or the scan code when the key has
// none, so F9 (scan code 67, "C") clears and F3 (61, "=") gives the result.
int CalcRead(bool& clearClicked) {
  WaitEvent();
  clearClicked = EventState.mouseButtons == 1 && EventState.mouseX >= 10 && EventState.mouseX <= 63;
  return EventState.key != 0 ? EventState.key : EventState.extKey;
}

void CalcEntry() {
  operand = 0;
  entryText.clear();
  errorShown = false;
  bool ended = false;
  char before = 0;  // the operator that ended the operand before this one
  int ch = 0;
  do {
    bool clearClicked = false;
    ch = CalcRead(clearClicked);
    if (ch == kEsc || LeftClickIn(601, 0, 639, 12)) {
      calcDone = true;
      ended = true;
      errorShown = true;
      EventState.mouseButtons = 0;
      continue;
    }
    if (IsOperand(ch) && entryText.size() < kEntryMax) {
      entryText += static_cast<char>(ch);
      ClearDisplay();
      SetColor(0);
      const std::size_t places = kEntryMax - 1;  // a 13th character takes the space before
      const std::size_t pad = entryText.size() < places ? places - entryText.size() : 0;
      OutTextXY(304, 96, std::string(pad, ' ') + entryText);
      ch = 0;
    } else if ((IsOperand(ch) || IsOperator(ch)) && entryText.size() >= kEntryMax) {
      CalcError();
      entryText.clear();
    }
    if (IsOperator(ch)) {
      if (ch == kEnter) ch = '=';
      currentOp = static_cast<char>(ch);
      ended = true;
      if (ch != '=') lastOp = static_cast<char>(ch);
      before = pendingOp;
      if (pendingOp == 0) pendingOp = static_cast<char>(ch);
      operand = EntryValue(entryText);
    }
    if (ch == 'C' || EventState.key == 'c' || clearClicked) Clear();
  } while (!ended);

  if (ch == '=') {
    // The result is in the accumulator: the operator before the operand is
    // not applied to it again, also when ERROR held the display back.
    CalcApply();
    CalcShow();
    operand = accumulator;
  } else if ((before == '*' || before == '/') && IsOperator(ch) && !errorShown) {
    // Left to right: a product or quotient is taken when the next operator
    // ends its operand, not only at "=". After its ERROR the next operand is added.
    if (!Combine(before, operand)) pendingOp = '+';
  } else if (pendingOp == '+' || pendingOp == '-') {
    Combine(pendingOp, operand);
  }
  if (!errorShown) CalcShow();
  errorShown = false;
}

}  // namespace

void RunCalculator() {
  DrawCalculator();
  CalcInit();
  while (!calcDone) CalcEntry();
  EventState.mouseButtons = 0;
  EventState.key = 0;
}

}  // namespace ui
