// A note's body in the terminal: 18 rows of 54 cells (body cells 1-972, as
// the organizer's notes and reminders show them), drawn and edited in place.
#pragma once
#include <cstdint>

namespace companions {

constexpr int kBodyRows = 18;
constexpr int kBodyCols = 54;
// The screen place of the body's first cell.
constexpr int kBodyTop = 4;
constexpr int kBodyLeft = 13;

// Draws the body in a box with `caption` on its top line, on a work area
// cleared of what was there.
void DrawBody(const std::uint8_t* body, const char* caption);
// Edits the body until Esc: typing inserts (Ins switches to overwriting and
// back), Backspace and Del take a character out of its row, Enter goes to
// the next row, the arrows, Home, End, PgUp and PgDn move. Cells past the
// visible ones are never touched. True when anything changed.
bool EditBody(std::uint8_t* body, const char* caption);

}  // namespace companions
