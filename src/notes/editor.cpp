// The note editor: a fixed grid of lines laid over the body cells of the
// current note record. There are no line ends; every command moves characters
// between cells. Characters pushed off the end of a line by insert-mode typing
// wait on the overflow stack, and the part of a line joined by Backspace that
// did not fit waits in the shadow, until deletions make room for them.
// No character that was typed or stored is lost without a key that deletes
// it: what still waits when the cursor leaves the line is placed on new lines
// below it, and a key that would push text past the last body cell, or a
// character onto a full overflow or where it could never be placed, is
// refused with a beep. Esc alone is never refused.
#include "notes/editor.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "records/noterec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace notes {

namespace {

constexpr int kFirstCell = 1;  // cell 0 is never shown or touched
constexpr int kLastCell = kBodyCells - 1;
constexpr int kLastCursorRow = 23;
constexpr int kOverflowCapacity = 254;
constexpr std::uint8_t kSpace = 32;

// The state of one editing call.
struct EditState {
  int left, top, width, height;
  int lineLength;  // N
  int lastRow;     // the lowest screen row the cursor reaches
  int x, y, col, pos;
  bool insertMode;
  std::uint8_t overflow[kOverflowCapacity];
  int overflowCount;
  std::string shadow;
  bool joined;
};

EditState ed{};
EditorCursor lastCursor{};

// Body access, clipped to cells 1-1500: reads outside give an empty cell,
// writes outside are dropped.
std::uint8_t Cell(int i) {
  if (i < kFirstCell || i > kLastCell) return 0;
  return noteRecord.body[i];
}
void SetCell(int i, std::uint8_t ch) {
  if (i < kFirstCell || i > kLastCell) return;
  noteRecord.body[i] = ch;
}

void EraseCellBox(int x, int y) {
  ui::FillBox(9 * x, 12 * y, 9 * x + 8, 12 * y + 9, state::Settings.panelText,
              state::Settings.panelFill, ui::kSolidFill);
}

void DrawCharAt(int x, int y, std::uint8_t ch) {
  ui::SetColor(state::Settings.panelText);
  const char text[1] = {static_cast<char>(ch)};
  ui::OutTextXY(9 * x, 12 * y, std::string_view(text, 1));
}

void DrawCell(int x, int y, std::uint8_t ch) {
  EraseCellBox(x, y);
  DrawCharAt(x, y, ch);
}

void MarkLine() { ui::Line(9 * ed.x, 12 * ed.y + 8, 9 * ed.x + 9, 12 * ed.y + 8); }
void DrawMark() {
  ui::SetColor(state::Settings.panelText);
  MarkLine();
}
void EraseMark() {
  ui::SetColor(state::Settings.panelFill);
  MarkLine();
}

int LineStart() { return (ed.y - ed.top) * ed.lineLength + 1; }
int LineEnd() { return LineStart() + ed.lineLength - 1; }

// Cursor placement keeps x, y, col and pos together.
void PlaceCursor(int y, int col) {
  ed.y = y;
  ed.col = col;
  ed.x = ed.left + col - 1;
  ed.pos = (y - ed.top) * ed.lineLength + col;
}

void PushOverflow(std::uint8_t ch) {
  if (ed.overflowCount < kOverflowCapacity) ed.overflow[ed.overflowCount++] = ch;
}
std::uint8_t PopOverflow() { return ed.overflow[--ed.overflowCount]; }

void DrawEditIndicator() {
  ui::DrawButton(500, 17, 540, 30, 1, 7, "    ");
  ui::SetColor(1);
  ui::OutTextXY(505, 20, "EDIT");
}
void DrawInsIndicator() {
  ui::DrawButton(560, 17, 600, 30, 1, 7, "    ");
  ui::SetColor(1);
  ui::OutTextXY(565, 20, "INS");
}
void BarBox(int x1, int y1, int x2, int y2) {
  ui::FillBox(x1, y1, x2, y2, 0, state::Settings.barColour, ui::kSolidFill);
}

void FullRedraw() {
  DrawNoteBody(ed.left, ed.top, ed.width, ed.height);
  DrawMark();
}

// Redraws every cell from the cursor to the end of its line, code 6 included.
void RedrawFromCursor() {
  const int start = LineStart();
  for (int c = ed.col; c <= ed.lineLength; ++c) DrawCell(ed.left + c - 1, ed.y, Cell(start + c - 1));
  DrawMark();
}

// N times: the cells from `first` to cell 1499 move one cell toward the end
// (what cell 1500 held is lost) and `first` becomes a space.
void OpenLineAt(int first) {
  for (int n = 0; n < ed.lineLength; ++n) {
    for (int i = kLastCell - 1; i >= first; --i) SetCell(i + 1, Cell(i));
    SetCell(first, kSpace);
  }
}

// N times: the cells from `first` to cell 1499 take the next cell's character
// and cell 1500 becomes a space.
void DeleteLineAt(int first) {
  for (int n = 0; n < ed.lineLength; ++n) {
    for (int i = first; i <= kLastCell - 1; ++i) SetCell(i, Cell(i + 1));
    SetCell(kLastCell, kSpace);
  }
}

// The cells from the cursor to the line's end take the shadow, its first
// character at the cursor; cells past its end become spaces.
void RewriteFromShadow() {
  const int last = LineEnd();
  for (int i = ed.pos, k = 0; i <= last; ++i, ++k)
    SetCell(i, k < static_cast<int>(ed.shadow.size()) ? static_cast<std::uint8_t>(ed.shadow[k]) : kSpace);
}

// The cells from the cursor to last - 1 take the next cell's character; the
// last cell gets the top of the overflow, else a space.
void PullLineLeft() {
  const int last = LineEnd();
  for (int i = ed.pos; i <= last - 1; ++i) SetCell(i, Cell(i + 1));
  SetCell(last, ed.overflowCount > 0 ? PopOverflow() : kSpace);
}

void ClearCarry() {
  ed.overflowCount = 0;
  ed.shadow.clear();
  ed.joined = false;
}

bool Blank(std::uint8_t ch) { return ch == kSpace || ch == 0; }

// True when opening `lines` lines pushes nothing but blanks past cell 1500.
bool RoomForLines(int lines) {
  for (int i = kLastCell - lines * ed.lineLength + 1; i <= kLastCell; ++i)
    if (!Blank(Cell(i))) return false;
  return true;
}

// Lines needed for `text` once its trailing blanks are left out; at least 1.
int LinesFor(const std::string& text) {
  std::size_t used = text.size();
  while (used > 0 && Blank(static_cast<std::uint8_t>(text[used - 1]))) --used;
  const int n = ed.lineLength;
  const int lines = (static_cast<int>(used) + n - 1) / n;
  return lines < 1 ? 1 : lines;
}

// What belongs to the cursor's line but is in none of its cells: after a
// join, the shadow past the cells from the cursor to the line's end (the
// overflow then only repeats part of it); else the overflow in reading order.
std::string PendingText() {
  std::string text;
  if (ed.joined) {
    const std::size_t shown = static_cast<std::size_t>(ed.lineLength - ed.col + 1);
    if (ed.shadow.size() > shown) text = ed.shadow.substr(shown);
  } else {
    for (int k = ed.overflowCount - 1; k >= 0; --k) text.push_back(static_cast<char>(ed.overflow[k]));
  }
  return text;
}

// Opens enough lines after the cursor's line for `text` and writes it there
// from the first new cell on. False (nothing changed) when that would push
// text past cell 1500.
bool WriteOnNewLines(const std::string& text) {
  const int lines = LinesFor(text);
  if (!RoomForLines(lines)) return false;
  const int next = LineEnd() + 1;
  for (int l = 0; l < lines; ++l) OpenLineAt(next);
  const int room = lines * ed.lineLength;
  for (int k = 0; k < static_cast<int>(text.size()) && k < room; ++k)
    SetCell(next + k, static_cast<std::uint8_t>(text[k]));
  return true;
}

// Lines the text waiting for the cursor's line will need below it; 0 when
// only blanks wait. A key that opens a line keeps that much room free.
int WaitingLines() {
  const std::string text = PendingText();
  if (std::all_of(text.begin(), text.end(), [](char c) { return Blank(static_cast<std::uint8_t>(c)); })) return 0;
  return LinesFor(text);
}

// Before the cursor leaves its line: text still waiting for it goes onto new
// lines below it, and the area is drawn again. False, with a beep and nothing
// changed, when there is no room for it; the key is then refused.
bool PlacePending() {
  const std::string text = PendingText();
  if (LinesFor(text) == 1 && std::all_of(text.begin(), text.end(), [](char c) {
        return Blank(static_cast<std::uint8_t>(c));
      })) {
    return true;  // nothing but blanks wait
  }
  if (!WriteOnNewLines(text)) {
    ui::Beep();
    return false;
  }
  ClearCarry();
  DrawNoteBody(ed.left, ed.top, ed.width, ed.height);
  return true;
}

void ToggleInsert() {
  ed.insertMode = !ed.insertMode;
  if (!ed.insertMode) {
    BarBox(558, 15, 608, 34);
  } else {
    DrawInsIndicator();
    ui::SetColor(0);
  }
}

void DeleteUnderCursor() {
  if (ed.col == ed.lineLength) {
    if (ed.overflowCount == 0) {
      SetCell(ed.pos, kSpace);
      DrawCell(ed.x, ed.y, Cell(ed.pos));
      DrawMark();
    }
    return;
  }
  EraseMark();
  PullLineLeft();
  if (!ed.shadow.empty()) {
    ed.shadow.erase(0, 1);
    RewriteFromShadow();
  }
  RedrawFromCursor();
}

void DeleteLeftOfCursor() {
  EraseMark();
  PlaceCursor(ed.y, ed.col - 1);
  PullLineLeft();
  if (!ed.shadow.empty()) RewriteFromShadow();
  RedrawFromCursor();
}

void JoinWithLineAbove() {
  const int n = ed.lineLength;
  const int lower = LineStart();
  const int upper = lower - n;
  // A line above that ends in a character has no room: joining would write
  // the lower line over that last character and lose it, so nothing happens.
  if (Cell(upper + n - 1) != kSpace && Cell(upper + n - 1) != 0) return;
  int b = 0;
  for (int i = upper + n - 2; i >= upper; --i) {
    const std::uint8_t ch = Cell(i);
    if (ch != kSpace && ch != 0) break;
    ++b;
  }
  // What still waited for the lower line (its overflow, or the rest of an
  // earlier join) follows it in the shadow.
  const std::string waiting = PendingText();
  ed.shadow.clear();
  for (int i = 0; i < n; ++i) ed.shadow.push_back(static_cast<char>(Cell(lower + i)));
  ed.shadow += waiting;
  for (int i = 0; i < n; ++i) SetCell(lower + i, kSpace);
  DeleteLineAt(lower);
  PlaceCursor(ed.y - 1, n - b);
  FullRedraw();
  for (int k = 0; k <= b; ++k) {
    SetCell(ed.pos + k, static_cast<std::uint8_t>(ed.shadow[k]));
    DrawCell(ed.x + k, ed.y, Cell(ed.pos + k));
  }
  DrawMark();
  ed.overflowCount = 0;
  ed.joined = true;
}

void SplitLine() {
  if (ed.y == ed.lastRow) {
    // A blank line opens after the cursor's line and nothing more happens.
    if (!RoomForLines(1 + WaitingLines())) {
      ui::Beep();
      return;
    }
    OpenLineAt(LineEnd() + 1);
    EraseMark();
    DrawMark();
    return;
  }
  // The rest of the line and what waited for it; more than a line of it
  // takes as many new lines as it needs.
  std::string carry;
  for (int i = ed.pos; i <= LineEnd(); ++i) carry.push_back(static_cast<char>(Cell(i)));
  carry += PendingText();
  if (!WriteOnNewLines(carry)) {
    ui::Beep();
    return;
  }
  EraseMark();
  for (int i = ed.pos; i <= LineEnd(); ++i) SetCell(i, kSpace);
  PlaceCursor(ed.y + 1, 1);
  FullRedraw();
  ClearCarry();
}

void TypeAtLineEnd(std::uint8_t typed) {
  const int n = ed.lineLength;
  const int start = LineStart();
  const int last = LineEnd();
  // On the lowest row there is no line below for the wrap: the character
  // would be dropped, so the key is refused.
  if (ed.y == ed.lastRow) {
    ui::Beep();
    return;
  }
  const std::uint8_t k = Cell(last);
  // The last word: the characters back from the last cell (the typed one)
  // to the first space.
  int w = 0;
  if (typed != kSpace) {
    w = 1;
    for (int i = last - 1; i >= start && Cell(i) != kSpace; --i) ++w;
  }
  const bool wraps = w <= n - 1;
  // The new line: the last word, then the character that was in the last
  // cell, then what waited for the line (the overflow only when it holds
  // more than spaces).
  std::string moved;
  if (wraps && w > 0) {
    for (int i = last - w + 1; i < last; ++i) moved.push_back(static_cast<char>(Cell(i)));
    moved.push_back(static_cast<char>(typed));
  }
  moved.push_back(static_cast<char>(k));
  const std::string pending = PendingText();
  if (ed.joined || std::any_of(pending.begin(), pending.end(), [](char c) { return c != kSpace; }))
    moved += pending;
  if (!WriteOnNewLines(moved)) {
    ui::Beep();
    return;
  }
  // The mark reaches one pixel into the next cell (past the area at the last
  // column), which the redraw does not erase.
  EraseMark();
  if (wraps && w > 0) {
    for (int i = last - w + 1; i <= last; ++i) SetCell(i, kSpace);
  } else {
    SetCell(last, typed);
  }
  PlaceCursor(ed.y + 1, wraps ? w + 1 : 1);
  FullRedraw();
  ClearCarry();
}

void TypeChar(std::uint8_t typed) {
  if (ed.col == ed.lineLength) {
    TypeAtLineEnd(typed);
    return;
  }
  const int last = LineEnd();
  if (ed.insertMode) {
    // A full overflow has no place for the character pushed off the line,
    // and neither has a body whose last lines hold text: what waits could
    // never be placed below the line.
    if (Cell(last) != 0 && ed.overflowCount == kOverflowCapacity) {
      ui::Beep();
      return;
    }
    if (!Blank(Cell(last))) {
      // After a join the waiting rest grows by one character a key.
      const std::string waiting = ed.joined ? PendingText() + "x"
                                            : std::string(1, static_cast<char>(Cell(last))) + PendingText();
      if (!RoomForLines(LinesFor(waiting))) {
        ui::Beep();
        return;
      }
    }
    if (Cell(last) != 0) PushOverflow(Cell(last));
    for (int i = last; i > ed.pos; --i) SetCell(i, Cell(i - 1));
    SetCell(ed.pos, typed);
    for (int c = ed.col; c <= ed.lineLength; ++c) DrawCell(ed.left + c - 1, ed.y, Cell(LineStart() + c - 1));
  }
  // Overwriting moves the cursor past the old character as Right does, so
  // after a join the shadow drops it and stays in step with the cells.
  if (!ed.insertMode && ed.joined && !ed.shadow.empty()) ed.shadow.erase(0, 1);
  DrawCell(ed.x, ed.y, typed);
  SetCell(ed.pos, typed);
  EraseMark();
  PlaceCursor(ed.y, ed.col + 1);
  DrawMark();
}

void BlankLine() {
  EraseMark();
  const int start = LineStart();
  for (int c = 1; c <= ed.lineLength; ++c) {
    SetCell(start + c - 1, kSpace);
    EraseCellBox(ed.left + c - 1, ed.y);
  }
  PlaceCursor(ed.y, 1);
  DrawMark();
}

// Up and Down: the caller has checked the row limit.
void MoveRows(int dy) {
  PlaceCursor(ed.y + dy, ed.col);
  ClearCarry();
}

}  // namespace

EditorCursor LastEditorCursor() { return lastCursor; }

void DrawNoteBody(int left, int top, int width, int height) {
  const int n = width - 1;
  for (int r = 0; r <= height; ++r) {
    for (int c = 1; c <= n; ++c) {
      const std::uint8_t ch = Cell(r * n + c);
      EraseCellBox(left + c - 1, top + r);
      if (ch != 6) DrawCharAt(left + c - 1, top + r, ch);
    }
  }
}

void NoteEditor(int left, int top, int width, int height, int /*mode*/) {
  ed.left = left;
  ed.top = top;
  ed.width = width;
  ed.height = height;
  ed.lineLength = width - 1;
  bodyRowCells = ed.lineLength;
  if (ed.lineLength < 1) return;
  // The cursor stays on rows the area shows, and never below row 23.
  ed.lastRow = top + height < kLastCursorRow ? top + height : kLastCursorRow;
  if (ed.lastRow < top) ed.lastRow = top;
  ed.insertMode = true;
  ed.overflowCount = 0;
  ed.shadow.clear();
  ed.joined = false;
  PlaceCursor(top, 1);

  DrawEditIndicator();
  DrawInsIndicator();
  ui::SetColor(state::Settings.panelText);
  DrawMark();

  for (;;) {
    lastCursor = {ed.x, ed.y, ed.col, ed.pos};
    ui::WaitEvent();
    const std::uint8_t key = ui::EventState.key;
    const std::uint8_t ext = key == 0 ? ui::EventState.extKey : 0;
    if (key == 255) continue;  // a mouse click
    if (key == 0 && ext == ui::kScanInsert) {
      ToggleInsert();
    } else if (key == 27) {
      // Esc always ends the edit, so that a closed window saves the note.
      // The keys that open lines keep room for what waits, so this places it.
      PlacePending();
      BarBox(498, 15, 545, 34);
      BarBox(558, 15, 605, 34);
      EraseMark();
      ui::SetColor(0);
      return;
    } else if (key == 0 && ext == ui::kScanDelete) {
      DeleteUnderCursor();
    } else if (key == 9) {
      if (!RoomForLines(1 + WaitingLines())) {
        ui::Beep();
        continue;
      }
      OpenLineAt(LineStart());
      FullRedraw();
    } else if (key == 4) {
      DeleteLineAt(LineStart());
      FullRedraw();
      ed.shadow.clear();
    } else if (key == 13 && !ed.insertMode) {
      if (ed.y != ed.lastRow && !PlacePending()) continue;
      EraseMark();
      if (ed.y != ed.lastRow) PlaceCursor(ed.y + 1, 1);
      DrawMark();
    } else if (key == 13) {
      SplitLine();
    } else if (key == 25) {
      BlankLine();
    } else if (key == 0 && ext == ui::kScanDown) {
      if (ed.y != ed.lastRow && !PlacePending()) continue;
      EraseMark();
      if (ed.y != ed.lastRow) MoveRows(1);
      DrawMark();
    } else if (key == 0 && ext == ui::kScanUp) {
      if (ed.y != ed.top && !PlacePending()) continue;
      EraseMark();
      if (ed.y != ed.top) MoveRows(-1);
      DrawMark();
    } else if (key == 0 && ext == ui::kScanRight) {
      EraseMark();
      if (ed.col != ed.lineLength) {
        PlaceCursor(ed.y, ed.col + 1);
        if (ed.joined && !ed.shadow.empty()) ed.shadow.erase(0, 1);
      }
      DrawMark();
    } else if (key == 0 && ext == ui::kScanLeft) {
      EraseMark();
      if (ed.col != 1) {
        PlaceCursor(ed.y, ed.col - 1);
        if (ed.joined) ed.shadow.insert(ed.shadow.begin(), static_cast<char>(Cell(ed.pos)));
      }
      DrawMark();
    } else if (key == 8) {
      if (ed.pos == 1) {
        // nothing before the first cell
      } else if (ed.col == 1) {
        JoinWithLineAbove();
      } else {
        DeleteLeftOfCursor();
      }
    } else {
      TypeChar(key);  // an extended key not listed above types code 0
    }
  }
}

}  // namespace notes
