// A key press on the main screen to the updated surface, in process: the main
// loop reads F10, redraws the whole main screen and shows it.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"

namespace {

void BM_KeyToRedrawnMainScreen(benchmark::State& state) {
  plat::headless::Reset();
  ui::InitGraphics();
  auto& s = state::Settings;
  s.backPattern = 11;
  s.backColour = 2;
  s.titleColour = 7;
  s.barColour = 8;
  s.printerOption = 1;
  s.paletteTwo = 17;
  state::activePattern = 11;
  ui::mousePresent = 1;
  for (auto _ : state) {
    plat::headless::PushKey(0, ui::kScanF10);
    plat::headless::PushKey(27, 1);
    shell::MainLoop();  // one F10 pass, then the Esc that ends it
  }
}
BENCHMARK(BM_KeyToRedrawnMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
