// Console text over graphics: an 80x25 grid of 8x14 cells, colour 7 on 0.
#pragma once
#include <string_view>

namespace ui {

// Columns 1-80, rows 1-25.
void ConsoleGotoXY(int col, int row);
void ConsoleWrite(std::string_view text);
void ConsoleWriteLn(std::string_view text = {});
int ConsoleCol();
int ConsoleRow();
// Back to cell (1,1) (part of InitGraphics).
void ConsoleReset();

}  // namespace ui
