/*
 * Draws text straight into the screen's pixels, one 8x14 cell per character. PutCell paints at the
 * shared cursor and advances it, NextRow starts a new row, and ScrollUp makes room once row 25 is
 * passed. PutCell does not clip, so col and row must stay within 1-80 and 1-25.
 */
#include "ui/console.h"

#include <cstring>

#include "platform/core/surface.h"

namespace ui {

namespace {
int col = 1, row = 1;

void ScrollUp() {
  constexpr int kCell = 14;
  std::memmove(plat::screen.pixels[0], plat::screen.pixels[kCell],
               sizeof(plat::screen.pixels[0]) * (plat::kScreenHeight - kCell));
  std::memset(plat::screen.pixels[plat::kScreenHeight - kCell], 0,
              sizeof(plat::screen.pixels[0]) * kCell);
}

void NextRow() {
  col = 1;
  if (++row > 25) {
    ScrollUp();
    row = 25;
  }
}

void PutCell(unsigned char ch) {
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 14;
  const std::uint8_t* glyph = plat::kFont14[ch];
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c)
      plat::screen.pixels[y0 + r][x0 + c] = (glyph[r] & (0x80 >> c)) ? 7 : 0;
  // The wrap comes as soon as column 80 is filled, so a character in the last cell of row 25
  // scrolls at once.
  if (++col > 80) NextRow();
}
}  // namespace

void ConsoleGotoXY(int c, int r) {
  if (c >= 1 && c <= 80) col = c;
  if (r >= 1 && r <= 25) row = r;
}

void ConsoleWrite(std::string_view text) {
  for (unsigned char ch : text) {
    if (ch == '\r') {
      col = 1;
    } else if (ch == '\n') {
      NextRow();
    } else {
      PutCell(ch);
    }
  }
  plat::MarkChanged();
}

void ConsoleWriteLn(std::string_view text) {
  ConsoleWrite(text);
  NextRow();
  plat::MarkChanged();
}

int ConsoleCol() { return col; }
int ConsoleRow() { return row; }
void ConsoleReset() { col = row = 1; }

}  // namespace ui
