// menu: the package menu, on the terminal.
#include "companions/menu.h"
#include "companions/program.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "menu",
    "[OPTION]...",
    "Starts the package's programs (the to-do list, the information base, the\n"
    "journal, the year view, the alarms, the utilities) and the organizer.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    // RunMenu is wrapped and not called directly, so RunOnTerminal decides when the menu starts;
    // what RunOnTerminal returns is handed to RunMain as it is.
    return companions::RunOnTerminal("menu", [] { return companions::RunMenu(); });
  });
}
