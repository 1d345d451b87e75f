// The surface as the window shows it: palette indexes through the EGA palette
// to 0xAARRGGBB pixels.
#pragma once
#include <cstdint>

#include "platform/core/surface.h"

namespace plat {

// Writes kScreenHeight rows of kScreenWidth pixels; pitch is the distance
// between rows of out, in pixels.
void SurfaceToArgb(const Surface& surface, std::uint32_t* out, int pitch);

}  // namespace plat
