// The program switch shared by the shell and every applet that starts programs.
#include "ui/progswitch.h"

#include "platform/run/exec.h"
#include "state/settings.h"
#include "ui/draw.h"

namespace ui {

namespace {

void BackFromProgram() {
  state::LoadSettings();
  state::RefreshActivePattern();
  InitGraphics();
}

}  // namespace

std::uint16_t SwitchToProgram(const std::string& name, const std::string& tail) {
  CloseGraphics();
  const std::uint16_t result = plat::RunProgram(name, tail);
  BackFromProgram();
  return result;
}

void SwitchAround(void (*run)()) {
  CloseGraphics();
  run();
  BackFromProgram();
}

}  // namespace ui
