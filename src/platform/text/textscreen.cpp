/*
 * Keeps one static grid of cells with a cursor and paints it as colour indexes. Writers fill cells
 * and place the cursor, then call Touch once for the whole batch, since neither setter moves the
 * generation; Clear does so itself. Render only reads this state.
 */
#include "platform/text/textscreen.h"

#include <cstring>

#include "platform/core/surface.h"
#include "platform/text/textscreen_impl.h"

namespace plat::text {

namespace {

constexpr std::uint8_t kBlankAttr = 0x07;
// The cursor: the two scan lines at the bottom of the cell.
constexpr int kCursorTop = 12;
constexpr int kCellHeight = 14;

struct Screen {
  Cell cells[kRows][kCols];
  int cursorRow = 0, cursorCol = 0;
  bool cursorVisible = true;
  std::uint32_t generation = 1;
  Screen() { Blank(); }
  void Blank() {
    for (auto& row : cells)
      for (Cell& c : row) c = {' ', kBlankAttr};
    cursorRow = cursorCol = 0;
    cursorVisible = true;
  }
};

Screen& S() {
  static Screen screen;
  return screen;
}

}  // namespace

const Cell& CellAt(int row, int col) { return S().cells[row][col]; }

std::string RowText(int row) {
  std::string out(kCols, ' ');
  for (int c = 0; c < kCols; ++c) out[c] = static_cast<char>(S().cells[row][c].ch);
  return out;
}

// Each row is searched alone, so text that wraps onto the next row is not found.
bool Shows(const std::string& text) {
  for (int r = 0; r < kRows; ++r)
    if (RowText(r).find(text) != std::string::npos) return true;
  return false;
}

int CursorRow() { return S().cursorRow; }
int CursorCol() { return S().cursorCol; }
bool CursorVisible() { return S().cursorVisible; }
std::uint32_t Generation() { return S().generation; }

void Clear() {
  S().Blank();
  Touch();
}

void SetCell(int row, int col, Cell cell) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  S().cells[row][col] = cell;
}

// The position is stored unchecked; Render draws no cursor when it matches no cell.
void SetCursor(int row, int col, bool visible) {
  S().cursorRow = row;
  S().cursorCol = col;
  S().cursorVisible = visible;
}

void Touch() { ++S().generation; }

void Render(std::uint8_t (*pixels)[640]) {
  const Screen& s = S();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell cell = s.cells[r][c];
      // The high four bits are all background, with no blink bit: 0x1E gives foreground 14 on
      // background 1.
      const std::uint8_t fg = cell.attr & 15, bg = cell.attr >> 4;
      const std::uint8_t* glyph = kFont14[cell.ch];
      const bool cursor = s.cursorVisible && r == s.cursorRow && c == s.cursorCol;
      for (int y = 0; y < kCellHeight; ++y) {
        std::uint8_t bits = glyph[y];
        if (cursor && y >= kCursorTop) bits = 0xFF;
        // The last cell ends at row 24 * 14 + 13 = 349, column 79 * 8 + 7 = 639.
        std::uint8_t* out = &pixels[r * kCellHeight + y][c * 8];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? fg : bg;
      }
    }
  }
}

}  // namespace plat::text
