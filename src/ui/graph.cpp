/*
 * Keeps the drawing colour and fill style and paints with them into the shared pixel array, one
 * byte of 0-15 per pixel. The setters mask or check their values, so the drawing code can use them
 * without testing again. Lines and text are clipped pixel by pixel in Plot, while Bar trims its
 * corners first and writes whole rows. Drawing and palette calls end by marking the screen
 * changed.
 */
#include "ui/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/surface.h"

namespace ui {

// One pattern per row, one byte per line of an 8x8 tile, with the top bit leftmost. The order must
// match the FillPattern values, which index it.
const std::uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};

namespace {
int drawColour = 15;
// Stays within 0-11, since Bar indexes kFillPatterns with it unchecked.
int fillPattern = kSolidFill;
int fillColour = 15;

inline bool OnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x < plat::kScreenWidth && y < plat::kScreenHeight;
}
inline void Plot(int x, int y, int c) {
  if (OnScreen(x, y)) plat::screen.pixels[y][x] = static_cast<std::uint8_t>(c & 15);
}
}  // namespace

void SetColor(int colour) { drawColour = colour & 15; }
int GetColor() { return drawColour; }

void SetFillStyle(int pattern, int colour) {
  // An unknown pattern number fills solid, as the graphics library does for
  // its user pattern without one.
  fillPattern = (pattern >= 0 && pattern < 12) ? pattern : kSolidFill;
  fillColour = colour & 15;
}
int GetFillPattern() { return fillPattern; }
int GetFillColour() { return fillColour; }

void PutPixel(int x, int y, int colour) {
  Plot(x, y, colour);
  plat::MarkChanged();
}

// Off the surface the result is 0, the same as for a pixel of colour 0.
int GetPixel(int x, int y) { return OnScreen(x, y) ? plat::screen.pixels[y][x] : 0; }

void Line(int x1, int y1, int x2, int y2) {
  // Bresenham, both ends included.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, drawColour);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use the same e2, so one pass can step in x and y together. From (0,0) to (4,2)
    // the points are (0,0), (1,1), (2,1), (3,2), (4,2).
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
  plat::MarkChanged();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, plat::kScreenWidth - 1);
  y2 = std::min(y2, plat::kScreenHeight - 1);
  const std::uint8_t* pattern = kFillPatterns[fillPattern];
  const auto fc = static_cast<std::uint8_t>(fillColour);
  for (int y = y1; y <= y2; ++y) {
    // The tile is anchored to the screen and not to the box, so the patterns of adjoining bars
    // line up.
    const std::uint8_t bits = pattern[y & 7];
    std::uint8_t* row = plat::screen.pixels[y];
    if (bits == 0xFF || bits == 0x00) {
      // A box wholly off the left or right has x2 < x1 after trimming; without the test the
      // negative length would turn into a huge size.
      if (x2 >= x1) std::memset(row + x1, bits ? fc : 0, static_cast<std::size_t>(x2 - x1 + 1));
      continue;
    }
    // Clear bits paint colour 0 and do not let the old picture show through. A byte of 0x01 sets x
    // = 7, 15, 23 and so on.
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? fc : 0;
  }
  plat::MarkChanged();
}

void OutTextXY(int x, int y, std::string_view text) {
  for (unsigned char ch : text) {
    const std::uint8_t* glyph = plat::kFont8[ch];
    for (int r = 0; r < 8; ++r) {
      const std::uint8_t bits = glyph[r];
      if (bits == 0) continue;
      for (int c = 0; c < 8; ++c)
        if (bits & (0x80 >> c)) Plot(x + c, y + r, drawColour);
    }
    x += 8;
  }
  plat::MarkChanged();
}

void SetPalette(int index, int egaValue) {
  if (index < 0 || index > 15) return;
  plat::screen.palette[index] = static_cast<std::uint8_t>(egaValue & 63);
  plat::MarkChanged();
}

void SetAllPalette(const std::uint8_t* egaValues, int n) {
  // Stops at 16 entries even for a larger n; entries from n on keep their colours.
  for (int i = 0; i < n && i < 16; ++i) plat::screen.palette[i] = egaValues[i] & 63;
  plat::MarkChanged();
}

void ResetGraphicsState() {
  std::memset(plat::screen.pixels, 0, sizeof plat::screen.pixels);
  std::memcpy(plat::screen.palette, plat::kEgaDefaultPalette, 16);
  drawColour = 15;
  fillPattern = kSolidFill;
  fillColour = 15;
  plat::MarkChanged();
}

}  // namespace ui
