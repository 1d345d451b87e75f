// The graphics state and the low-level operations every screen is drawn with:
// one drawing colour, one fill style, lines, outlines, filled bars, 8x8 text
// and the palette, on the 640x350 surface, clipped at its edges.
#pragma once
#include <cstdint>
#include <string_view>

namespace ui {

enum FillPattern : int {
  kEmptyFill = 0, kSolidFill = 1, kLineFill = 2, kLtSlashFill = 3, kSlashFill = 4,
  kBkSlashFill = 5, kLtBkSlashFill = 6, kHatchFill = 7, kXHatchFill = 8,
  kInterleaveFill = 9, kWideDotFill = 10, kCloseDotFill = 11,
};
extern const std::uint8_t kFillPatterns[12][8];

void SetColor(int colour);
int GetColor();
void SetFillStyle(int pattern, int colour);
int GetFillPattern();
int GetFillColour();

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
// Both ends included.
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
// Fills (x1,y1)-(x2,y2) with the fill style, corners included, no outline.
void Bar(int x1, int y1, int x2, int y2);
// 8x8 text: only set pixels drawn, in the drawing colour.
void OutTextXY(int x, int y, std::string_view text);

// Entry `index` := EGA colour value 0-63.
void SetPalette(int index, int egaValue);
// Entries 0..n-1 at once.
void SetAllPalette(const std::uint8_t* egaValues, int n);

// Resets colour, fill style and palette to their start values and clears the
// surface (part of InitGraphics).
void ResetGraphicsState();

}  // namespace ui
