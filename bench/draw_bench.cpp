// Drawing a full screen into the surface, converting it for the window, and
// (when a display is there) showing it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/headless/backend.h"
#include "platform/headless/headless.h"
#include "platform/window/window_convert.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace {

void HeadlessGraphics() {
  plat::headless::Reset();
  ui::InitGraphics();
}

void BM_FillBoxesAndPatterns(benchmark::State& state) {
  HeadlessGraphics();
  for (auto _ : state) {
    int n = 0;
    for (int y = 0; y < 350; y += 35) {
      for (int x = 0; x < 640; x += 64, ++n) {
        // Draws 10 rows of 10 boxes that cover the 640 by 350 screen. The two remainders pair up
        // in 48 ways before they repeat, so 100 boxes go through every pair at least twice.
        ui::FillBox(x, y, x + 63, y + 34, 0, n % 16, n % 12);
      }
    }
    // Reading a pixel back as a used value keeps the drawing from being dropped as work without a
    // result.
    benchmark::DoNotOptimize(plat::screen.pixels[100][100]);
  }
}
BENCHMARK(BM_FillBoxesAndPatterns);

void BM_Buttons(benchmark::State& state) {
  HeadlessGraphics();
  for (auto _ : state) {
    // Makes 15 rows, from y 2 to 338, of 7 buttons each, from x 2 to 542: 105 buttons a pass.
    for (int y = 2; y < 340; y += 24) {
      for (int x = 2; x < 600; x += 90) ui::DrawButton(x, y, x + 80, y + 18, 0, 7, "Button");
    }
    benchmark::DoNotOptimize(plat::screen.pixels[10][10]);
  }
}
BENCHMARK(BM_Buttons);

void BM_TextScreen(benchmark::State& state) {
  HeadlessGraphics();
  const std::string line(80, 'W');
  for (auto _ : state) {
    ui::SetColor(15);
    for (int y = 0; y + 8 <= 350; y += 8) ui::OutTextXY(0, y, line);
    benchmark::DoNotOptimize(plat::screen.pixels[0][0]);
  }
  // The whole-number division gives 43, the same count as the rows drawn (y 0 to 336), so a pass
  // counts 3,440 characters.
  state.SetItemsProcessed(state.iterations() * 80 * (350 / 8));
}
BENCHMARK(BM_TextScreen);

void BM_SurfaceToArgb(benchmark::State& state) {
  HeadlessGraphics();
  // Painted once ahead of the loop, so that only the conversion is timed.
  ui::FillBox(0, 0, 639, 349, 0, 3, ui::kXHatchFill);
  std::vector<std::uint32_t> out(plat::kScreenWidth * plat::kScreenHeight);
  for (auto _ : state) {
    plat::SurfaceToArgb(plat::screen, out.data(), plat::kScreenWidth);
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the pixels written to out as seen, so no pass can be left out.
    benchmark::ClobberMemory();
  }
  // Counts one byte for each pixel, though out receives four, so the rate reads as pixels a
  // second.
  state.SetBytesProcessed(state.iterations() * plat::kScreenWidth * plat::kScreenHeight);
}
BENCHMARK(BM_SurfaceToArgb);

// One changed surface shown in the real window: convert, upload, scale,
// present. Needs a display (run under Xvfb).
void BM_WindowPresent(benchmark::State& state) {
  // Without either variable the benchmark is skipped before the back end is switched, so there is
  // nothing to put back.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  plat::UseWindow();
  const char* error = nullptr;
  if (!plat::VideoOpen(error)) {
    state.SkipWithError(error != nullptr ? error : "no window");
    // Both ways out after UseWindow return to the headless back end, which the other benchmarks
    // here draw on.
    plat::UseHeadless();
    return;
  }
  // Set by hand because this benchmark does not go through HeadlessGraphics; it is cleared again
  // after the window is closed.
  plat::screen.graphicsOn = true;
  for (auto _ : state) {
    // Marked again in every pass, so that each Present has a changed surface to show.
    plat::MarkChanged();
    plat::Present();
  }
  plat::VideoClose();
  plat::screen.graphicsOn = false;
  plat::UseHeadless();
}
BENCHMARK(BM_WindowPresent)->Unit(benchmark::kMicrosecond);

}  // namespace
