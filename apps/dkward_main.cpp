// dkward: the organizer. Everything but this entry point lives in the libraries.
#include "platform/backend.h"
#include "platform/datahome.h"
#include "platform/program_main.h"
#include "shell/startup.h"

namespace {

const plat::CmdSpec kSpec = {
    "dkward",
    "[OPTION]...",
    "Deskward Plus 1.6, a personal organizer: calendar, daily planner, notes,\n"
    "reminders, phone book and calculator, with its data files in the current\n"
    "directory (or the one --data-dir or --home names).\n"
    "Keys on the main screen: the red letter of each button; Esc ends the program.\n"
    "F12 saves a screenshot; Alt+Enter toggles full screen.\n"
    "Window, printer and serial ports: ~/.config/deskward/platform.conf.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kSpec, [](const plat::CmdLine&) {
    plat::UseWindow();
    return shell::RunDkward();
  });
}
