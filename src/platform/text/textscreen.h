// The 80x25 text screen shown while graphics mode is off, as a PC's monitor
// in text mode: cells of a code page 437 character and a colour attribute.
// Programs started with graphics off run on a terminal whose screen this is.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/input.h"

namespace plat::text {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch;    // code page 437
  std::uint8_t attr;  // background << 4 | foreground, PC colours 0-15
};

const Cell& CellAt(int row, int col);  // 0-based
// The characters of one row, all 80 of them.
std::string RowText(int row);
// True when some row holds the text.
bool Shows(const std::string& text);
int CursorRow();
int CursorCol();
bool CursorVisible();
// Bumped by every change, so a back end knows what to show.
std::uint32_t Generation();

// Blank cells, grey on black, the cursor at the top left: text mode entered.
void Clear();

// Draws the cells as 8x14 glyphs into a 640x350 array of colour indexes.
void Render(std::uint8_t (*pixels)[640]);

}  // namespace plat::text
