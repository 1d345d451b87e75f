#include "platform/core/surface.h"

namespace plat {

Surface screen{};

const std::uint8_t kEgaDefaultPalette[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                             56, 57, 58, 59, 60, 61, 62, 63};

std::uint32_t EgaToRgb(std::uint8_t v) {
  // Bits 0-2 are blue, green, red at two thirds; bits 3-5 the same at one third.
  auto channel = [v](int high, int low) -> std::uint32_t {
    return ((v >> high) & 1) * 0xAA + ((v >> low) & 1) * 0x55;
  };
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

}  // namespace plat
