#include "shell/programs.h"

#include <string>

#include "platform/core/exitcode.h"
#include "platform/host/files.h"
#include "platform/run/exec.h"
#include "shell/mainscreen.h"
#include "ui/console.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/progswitch.h"

namespace shell {

namespace {

void ConsoleLine(const std::string& line) { ui::ConsoleWriteLn(line); }

}  // namespace

void RunSibling(const std::string& name, const std::string& tail) {
  ui::SwitchToProgram(name, tail);
  DrawMainScreen();
}

void RunMemoryReport() {
  ui::SwitchAround([] {
    plat::RunProgram("mem.exe", "/c");
    ui::WaitKey();  // the report stays until a key; the key stays in EventState
  });
  DrawMainScreen();
}

void RunShellPrompt() {
  ui::SwitchAround([] {
    const std::string saved = plat::CurrentDirectory();
    plat::RunShell();
    // The user may have changed the directory or removed it at the prompt; the
    // data files are found only from the directory the program runs in.
    if (!plat::ChangeDirectory(saved)) plat::RuntimeError(plat::kErrPathNotFound, "RunShellPrompt");
  });
  DrawMainScreen();
}

void RunBackup() {
  ui::FillBox(0, 38, 720, 332, 0, 0, 1);
  ui::FillBox(0, 0, 720, 32, 0, 0, 1);
  ui::SetColor(7);
  ui::OutTextXY(250, 2, "BACKUP DATA FILES");
  ui::ConsoleGotoXY(1, 4);
  ui::ConsoleWriteLn("INSERT FLOPPY IN DRIVE A: - DO YOU WANT TO BACKUP DATA FILES [Y/N] ?");
  ui::WaitKey();
  if (ui::KeyIs('y')) {
    ui::FillBox(0, 100, 640, 350, 0, 0, 1);
    ui::ConsoleGotoXY(1, 6);
    ui::ConsoleWriteLn("COPYING DATA FILES TO DRIVE A:");
    ui::ConsoleWriteLn();
    const plat::CommandOutput before = plat::SetCommandOutput(&ConsoleLine);
    for (const char* line : {"copy *.DAT a:\\", "copy *.INF a:\\", "copy *.LST a:\\", "copy *.CFG a:\\"})
      plat::RunCommand(line);
    plat::SetCommandOutput(before);
  }
  ui::ConsoleWriteLn();
  ui::ConsoleWrite("PRESS ANY KEY TO CONTINUE." + std::string(52, ' '));
  ui::WaitKey();
  DrawMainScreen();
}

}  // namespace shell
