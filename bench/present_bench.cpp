// A frame in the real window at twice the size (1280x960 at 4:3): the surface
// converted, scaled and handed to the display. Needs a display (the footprint
// script runs it under Xvfb); without one it is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/headless/backend.h"
#include "platform/host/settings.h"

namespace {

bool OpenWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display");
    return false;
  }
  setenv("DKWARD_SCALE", "2", 1);
  setenv("DKWARD_PLATFORM_CONF", "/nonexistent", 1);
  plat::ReloadConfig();
  plat::UseWindow();
  const char* error = nullptr;
  if (!plat::VideoOpen(error)) {
    state.SkipWithError(error != nullptr ? error : "no window");
    return false;
  }
  plat::screen.graphicsOn = true;
  for (int i = 0; i < 16; ++i) plat::screen.palette[i] = plat::kEgaDefaultPalette[i];
  return true;
}

// Every pixel changes from one frame to the next: a whole frame each time.
void BM_PresentWholeFrameAt2x(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int y = 0; y < plat::kScreenHeight; ++y)
      for (int x = 0; x < plat::kScreenWidth; ++x)
        plat::screen.pixels[y][x] = static_cast<std::uint8_t>((x / 8 + y / 14 + n) & 15);
    plat::MarkChanged();
    plat::Present();
  }
}
BENCHMARK(BM_PresentWholeFrameAt2x)->Unit(benchmark::kMicrosecond);

// The clock in the title bar changes: only its rows are sent.
void BM_PresentClockTickAt2x(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int y = 1; y < 10; ++y)
      for (int x = 520; x < 596; ++x) plat::screen.pixels[y][x] = static_cast<std::uint8_t>((x + n) & 7);
    plat::MarkChanged();
    plat::Present();
  }
}
BENCHMARK(BM_PresentClockTickAt2x)->Unit(benchmark::kMicrosecond);

}  // namespace
