#include "shell/programs.h"

#include "platform/exec.h"
#include "shell/mainscreen.h"
#include "shell/settings.h"
#include "ui/draw.h"

namespace shell {

void RunSibling(const std::string& name, const std::string& tail) {
  ui::CloseGraphics();
  plat::RunProgram(name, tail);  // a program that cannot start leaves no message
  LoadSettings();
  RefreshActivePattern();
  ui::InitGraphics();
  DrawMainScreen();
}

// The DOS prompt, the memory report and the backup come with the program
// switch work; until then they do nothing.
void RunShellPrompt() {}
void RunBackup() {}
void RunMemoryReport() {}

}  // namespace shell
