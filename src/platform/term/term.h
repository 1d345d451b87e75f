// The terminal of the companion programs: an 80x25 (or larger) grid of code
// page 437 cells in the PC's colours, and keys as BIOS pairs.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/input.h"

namespace plat::term {

// Takes over the terminal (standard input and output). False, with nothing
// changed, when they are not a terminal that can be driven. After End it
// takes the terminal back with the grid as it was.
bool Start();
// Gives the terminal back as it was (to the shell, or to a program run
// meanwhile); harmless when not started.
void End();

int Rows();
int Cols();

// Writes code page 437 text at (row, col), both from 0, in a PC attribute
// (background << 4 | foreground); text past the right edge is dropped.
void Put(int row, int col, std::string_view cp437, std::uint8_t attr);
// `width` cells of `ch` from (row, col).
void Fill(int row, int col, int width, std::uint8_t ch, std::uint8_t attr);
// Blanks the whole grid in the attribute.
void Clear(std::uint8_t attr);
// Where the cursor waits, and whether it shows.
void Cursor(int row, int col, bool visible);
// Shows what was drawn since the last call.
void Show();
// Shows the grid, then waits for a key: the character code (code page 437,
// 0 for a key without one) and the scan code of the PC keyboard (Esc 27/1,
// Enter 13/28, Up 0/72, F1 0/59, ...). A hang-up or the end of the input
// gives Esc.
BiosKey ReadKey();
void Beep();

}  // namespace plat::term
