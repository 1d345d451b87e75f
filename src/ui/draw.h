// The program's own drawing primitives and graphics mode.
#pragma once
#include <string_view>

namespace ui {

void InitGraphics();
void CloseGraphics();
// Fill style (pattern, fill), the box, then drawing colour := pen.
void FillBox(int x1, int y1, int x2, int y2, int pen, int fill, int pattern);
void DrawButton(int x1, int y1, int x2, int y2, int pen, int face, std::string_view caption);
void DrawArrowBox(int x, int y, int direction);
void DrawTriangleBox(int x, int y, int direction);
void Beep();

}  // namespace ui
