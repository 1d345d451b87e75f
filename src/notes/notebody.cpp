/*
 * Paints a note body cell by cell at fixed positions, so a skipped cell shifts nothing.
 */
#include "notes/notebody.h"

#include <string_view>

#include "ui/graph.h"

namespace notes {

// Cell 0 is not drawn, so the last index drawn is 972, not 971.
static_assert(1 + kBodyRows * kBodyColumns <= kBodyCells);

void DrawBody(const NoteRecord& r, bool everyCell) {
  for (int row = 0; row < kBodyRows; ++row) {
    for (int c = 0; c < kBodyColumns; ++c) {
      const std::uint8_t cell = r.body[1 + kBodyColumns * row + c];
      if (cell == kHiddenCode && !everyCell) continue;
      const char ch = static_cast<char>(cell);
      ui::OutTextXY(72 + 9 * c, 72 + 12 * row, std::string_view(&ch, 1));
    }
  }
}

}  // namespace notes
