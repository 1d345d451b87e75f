// The selection bar, the one-line entry field, the date banner, the day's key
// text and the printer check.
#include "ui/widgets.h"

#include <array>

#include "platform/core/clock.h"
#include "platform/devices/printer.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace ui {

SelectionBarState SelectionBar{};
std::string lineText;
std::uint8_t exitKey = 0;
std::uint8_t exitMove = 0;
CurrentDate currentDate{};
// WENDESDAY is spelt as it always has been, on purpose.
const char* const kWeekdayNames[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WENDESDAY",
                                      "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
std::string todayText;
std::uint8_t printerError = 0;

// ---------------------------------------------------------------- selection bar

namespace {
void BarOutline() {
  const SelectionBarState& b = SelectionBar;
  Rectangle(b.x, b.y, b.x + b.w, b.y + b.h);
}

void BarStep(int direction) {
  SelectionBarState& b = SelectionBar;
  SetColor(b.eraseColour);
  BarOutline();
  b.y += direction * b.h;
  if (b.gap == 1) b.y += direction * 2;
  SetColor(b.barColour);
  BarOutline();
}
}  // namespace

void BarInit(int x, int y, int w, int barColour, int eraseColour, int h, int gap) {
  SelectionBar = SelectionBarState{x, y, w, barColour, eraseColour, h, gap};
  SetColor(barColour);
  BarOutline();
  SetColor(0);
}

void BarDown() { BarStep(1); }
void BarUp() { BarStep(-1); }

// ------------------------------------------------------------------- line input

namespace {

constexpr int kMaxText = 255;
// Positions 1..kMaxText+1 are used (a shift moves one character past the
// field's end); the rest is slack for the cursor moves, and every access is
// still checked.
constexpr int kBufferCells = 520;
// Right moves the cursor no further than the column after this one.
constexpr int kLastRightColumn = 74;

struct Field {
  std::array<char, kBufferCells> text;
  char spare;  // target of an access outside the buffer
  int y;
  int maxLen;
  int startCol;
  int col;
  int index;
  int leftSteps;

  char& At(int i) {
    if (i < 0 || i >= kBufferCells) {
      spare = ' ';
      return spare;
    }
    return text[static_cast<std::size_t>(i)];
  }

  void Cursor(int colour) const {
    SetColor(colour);
    Line(8 * col, y + 8, 8 * col + 9, y + 8);
  }
  void EraseCursor() const { Cursor(state::Settings.panelFill); }

  void ClearCell(int c) const {
    const int fill = state::Settings.panelFill;
    FillBox(8 * c, y, 8 * c + 7, y + 9, fill, fill, 1);
  }
  void DrawChar(int c, char ch) const {
    SetColor(state::Settings.panelText);
    const char s[1] = {ch};
    OutTextXY(8 * c, y, std::string_view(s, 1));
  }
  // Positions index..maxLen again, at columns col, col+1, ...
  void RedrawTail() {
    for (int i = index, c = col; i <= maxLen; ++i, ++c) {
      ClearCell(c);
      DrawChar(c, At(i));
    }
  }

  void Type(char ch) {
    if (index >= maxLen) return;
    if (leftSteps > 0) {
      for (int i = maxLen; i >= index; --i) {
        At(i + 1) = At(i);
        At(i) = ' ';
      }
      RedrawTail();
    }
    ClearCell(col);
    EraseCursor();
    At(index) = ch;
    DrawChar(col, ch);
    ++col;
    ++index;
    Cursor(0);
  }

  // Backspace (delete == false) or Delete at the cursor.
  void Remove(bool del) {
    if (col == startCol) return;
    if (!del) {
      EraseCursor();
      --col;
      --index;
      ClearCell(col);
    } else {
      At(index) = ' ';
    }
    for (int i = index; i <= maxLen; ++i) {
      At(i) = At(i + 1);
      At(i + 1) = ' ';
    }
    RedrawTail();
    Cursor(state::Settings.panelText);
  }
};

Field field;

}  // namespace

void LineInput(int col, int y, int maxLen, const std::string& initial) {
  Field& f = field;
  f.text.fill(' ');
  const int initialLen =
      static_cast<int>(initial.size() > static_cast<std::size_t>(kMaxText) ? kMaxText : initial.size());
  for (int i = 0; i < initialLen; ++i) f.At(i + 1) = initial[static_cast<std::size_t>(i)];
  exitKey = 0;
  exitMove = 0;
  f.y = y;
  f.maxLen = maxLen < 1 ? 1 : (maxLen > kMaxText ? kMaxText : maxLen);
  f.leftSteps = 0;
  f.startCol = col;
  f.index = initialLen > f.maxLen ? f.maxLen : initialLen + 1;
  f.col = col + f.index - 1;

  f.Cursor(state::Settings.panelText);
  SetColor(state::Settings.panelFill);

  for (;;) {
    WaitKey();
    const std::uint8_t key = EventState.key;
    const std::uint8_t scan = EventState.extKey;
    // The tests go by scan code or by character code, in this order: keypad
    // 0 is Insert and keypad 2 is Down, also with Num Lock on.
    if (scan == kScanInsert) continue;
    if (key == kKeyEnter) {
      exitKey = kKeyEnter;
      break;
    }
    if (scan == kScanDown) {
      exitMove = kScanDown;
      break;
    }
    if (key == kKeyEsc) {
      exitKey = kKeyEsc;
      break;
    }
    if (scan == kScanUp) {
      exitMove = kScanUp;
      break;
    }
    if (scan == kScanPgDn) {
      exitMove = kScanPgDn;
      break;
    }
    if (scan == kScanPgUp) {
      exitMove = kScanPgUp;
      break;
    }
    if (key == kKeyBackspace || scan == kScanDelete) {
      f.Remove(key != kKeyBackspace);
      continue;
    }
    if (scan == kScanLeft) {
      if (f.col == f.startCol) continue;
      f.EraseCursor();
      --f.col;
      --f.index;
      ++f.leftSteps;
      f.Cursor(0);
      SetColor(state::Settings.panelFill);
      continue;
    }
    if (scan == kScanRight) {
      if (f.col > kLastRightColumn) continue;
      f.EraseCursor();
      if (f.leftSteps == 0) {
        f.Type(' ');
      } else {
        ++f.col;
        ++f.index;
        --f.leftSteps;
        f.Cursor(0);
        SetColor(state::Settings.panelFill);
      }
      continue;
    }
    // Keys without a character code that are not named above (function keys,
    // Home, End, ...) are ignored rather than entered as code 0.
    if (key == 0) continue;
    f.Type(static_cast<char>(key));
  }

  f.EraseCursor();
  SetColor(state::Settings.panelText);
  if (f.leftSteps < f.maxLen) f.index += f.leftSteps;
  int length = f.index - 1;
  if (length > kMaxText) length = kMaxText;
  if (length < 0) length = 0;
  lineText.assign(f.text.data() + 1, static_cast<std::size_t>(length));
}

// ------------------------------------------------------------ date and printer

void ReadCurrentDate() {
  const plat::DosDate d = plat::GetDate();
  currentDate = CurrentDate{d.year, d.month, d.day, d.weekday};
}

void DrawDateBanner(int x, int y) {
  ReadCurrentDate();
  const CurrentDate& d = currentDate;
  if (d.weekday >= 0 && d.weekday < 7) OutTextXY(x - 80, y, kWeekdayNames[d.weekday]);
  if (d.month >= 1 && d.month <= 12) OutTextXY(x, y, kMonthNames[d.month - 1]);
  OutTextXY(x + 30, y, std::to_string(d.day));
  OutTextXY(x + 50, y, std::to_string(d.year));
}

std::string TodayString() {
  const CurrentDate& d = currentDate;
  const std::string year = std::to_string(d.year);
  std::string s = std::to_string(d.month) + "/" + std::to_string(d.day) + "/" +
                  (year.size() > 2 ? year.substr(2) : std::string());
  if (s.size() > 11) s.resize(11);
  todayText = s;
  return todayText;
}

void ShowPrinterError() {
  FillBox(97, 97, 553, 153, 0, 0, 1);
  FillBox(100, 100, 550, 150, 4, 7, 1);
  SetColor(4);
  OutTextXY(200, 110, " PRINTER ERROR - CHECK PRINTER. ");
  OutTextXY(200, 120, "   PRESS ANY KEY TO CONTINUE. ");
  printerError = 1;
  WaitKey();
}

void CheckPrinter(std::uint8_t mode) {
  if (plat::PrinterStatus() == plat::kPrinterReady) return;
  if (mode == 1) {
    ShowPrinterError();
  } else if (mode == 0) {
    OutTextXY(225, 144, " PRINTER ERROR - CHECK PRINTER. ");
    printerError = 1;
    WaitEvent();
  }
}

}  // namespace ui
