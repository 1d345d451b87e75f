// A note's body drawn as text on its panel: 18 rows of 54 characters.
#pragma once
#include <cstdint>

#include "records/noterec.h"

namespace notes {

constexpr int kBodyRows = 18;
constexpr int kBodyColumns = 54;

// Draws cells 1 onwards, row by row, in the current colour: the first cell at
// (72, 72), 9 pixels a column and 12 a row. Cells of kHiddenCode are skipped
// unless everyCell; nothing is erased.
void DrawBody(const NoteRecord& r, bool everyCell);

}  // namespace notes
