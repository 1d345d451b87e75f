/*
 * Shows a note's body as a grid and edits its bytes directly in the caller's buffer. Every turn of
 * the edit loop redraws the whole body, puts the cursor at row r and column c, reads one key and
 * applies it there. Rows are independent: no key moves text from one row to another. Nothing is
 * saved here, so a caller has to act on the returned flag.
 */
#include "companions/bodyedit.h"

#include <string>

#include "companions/screen.h"
#include "platform/term/term.h"

namespace companions {

namespace term = plat::term;

namespace {

// Cell 0 of the body lies before the grid, so row 0 begins at cell 1, row 1 at 55 and row 17 at
// 919.
std::uint8_t* Row(std::uint8_t* body, int r) { return body + 1 + kBodyCols * r; }

// Code 0 is an empty cell; code 6 is never shown.
char Shown(std::uint8_t c) { return c == 0 || c == 6 ? ' ' : static_cast<char>(c); }

}  // namespace

void DrawBody(const std::uint8_t* body, const char* caption) {
  for (int r = kFirstWorkRow; r <= kLastWorkRow; ++r) term::Fill(r, 0, kWidth, ' ', kWork);
  DrawBox(kBodyTop - 1, kBodyLeft - 2, kBodyTop + kBodyRows, kBodyLeft + kBodyCols + 1, kWork);
  term::Put(kBodyTop - 1, kBodyLeft, caption, kWork);
  for (int r = 0; r < kBodyRows; ++r) {
    std::string line;
    for (int c = 0; c < kBodyCols; ++c) line += Shown(body[1 + kBodyCols * r + c]);
    term::Put(kBodyTop + r, kBodyLeft, line, kWork);
  }
}

bool EditBody(std::uint8_t* body, const char* caption) {
  int r = 0, c = 0;
  bool insert = true, changed = false;
  DrawStatus("ESC SAVES   INS: INSERT/OVERWRITE");
  for (;;) {
    DrawBody(body, caption);
    term::Cursor(kBodyTop + r, kBodyLeft + c, true);
    const plat::BiosKey k = term::ReadKey();
    std::uint8_t* row = Row(body, r);
    if (IsEsc(k)) break;
    if (IsEnter(k)) {
      if (r < kBodyRows - 1) ++r;
      c = 0;
    } else if (k.ch == 8) {
      // At column 0 Backspace does nothing, as rows are never joined.
      if (c > 0) {
        --c;
        for (int i = c; i < kBodyCols - 1; ++i) row[i] = row[i + 1];
        row[kBodyCols - 1] = 0;
        changed = true;
      }
    } else if (IsScan(k, kScanDel)) {
      for (int i = c; i < kBodyCols - 1; ++i) row[i] = row[i + 1];
      row[kBodyCols - 1] = 0;
      changed = true;
    } else if (IsScan(k, 82)) {
      insert = !insert;
    } else if (IsScan(k, kScanUp)) {
      if (r > 0) --r;
    } else if (IsScan(k, kScanDown)) {
      if (r < kBodyRows - 1) ++r;
    } else if (IsScan(k, kScanLeft)) {
      if (c > 0) --c;
    } else if (IsScan(k, kScanRight)) {
      if (c < kBodyCols - 1) ++c;
    } else if (IsScan(k, kScanHome)) {
      c = 0;
    } else if (IsScan(k, kScanEnd)) {
      // Starts at the last column and steps back over empty cells: ten characters followed by
      // zeros leave the cursor at column 10. Spaces count as text.
      c = kBodyCols - 1;
      while (c > 0 && row[c - 1] == 0) --c;
    } else if (IsScan(k, kScanPgUp)) {
      r = 0;
    } else if (IsScan(k, kScanPgDn)) {
      r = kBodyRows - 1;
    } else if (k.ch >= 32) {
      // Inserting into a full row would push its last character out of the
      // note: refused with a beep.
      if (insert && row[kBodyCols - 1] != 0 && row[kBodyCols - 1] != ' ') {
        term::Beep();
        continue;
      }
      // Runs from the right so that each cell is copied before it is overwritten.
      if (insert)
        for (int i = kBodyCols - 1; i > c; --i) row[i] = row[i - 1];
      row[c] = k.ch;
      changed = true;
      // Typing in the last column goes on at the start of the next row; in the last cell of the
      // body the cursor stays.
      if (c < kBodyCols - 1) {
        ++c;
      } else if (r < kBodyRows - 1) {
        ++r;
        c = 0;
      }
    }
  }
  term::Cursor(0, 0, false);
  return changed;
}

}  // namespace companions
