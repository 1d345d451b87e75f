// The screen: 640x350 palette indexes and the 16-entry palette of EGA colour
// values. Drawing writes here; the back end only shows it.
#pragma once
#include <cstdint>

namespace plat {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

struct Surface {
  std::uint8_t pixels[kScreenHeight][kScreenWidth];
  std::uint8_t palette[16];   // EGA colour values 0-63
  std::uint32_t generation;   // bumped by every change, so a back end knows what to show
  bool graphicsOn;            // false between CloseGraphics and InitGraphics
};

extern Surface screen;

// The standard EGA palette, entry by entry.
extern const std::uint8_t kEgaDefaultPalette[16];

// 0x00RRGGBB of an EGA colour value 0-63.
std::uint32_t EgaToRgb(std::uint8_t egaValue);

inline void MarkChanged() { ++screen.generation; }

// Code page 437 glyphs: 8x8 graphic text, 8x14 console text; bit 7 is the
// leftmost pixel of a row.
extern const std::uint8_t kFont8[256][8];
extern const std::uint8_t kFont14[256][14];
extern const std::uint16_t kCp437Unicode[256];

}  // namespace plat
