// dkward: the organizer. Everything but this entry point lives in the libraries.
#include <cstdio>
#include <cstring>

#include "dkmake/dkmake.h"
#include "exchange/alarms_run.h"
#include "exchange/cli.h"
#include "exchange/today_run.h"
#include "platform/core/exitcode.h"
#include "platform/headless/backend.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"
#include "shell/startup.h"
#include "sync/cli.h"

namespace {

const plat::CmdUsage kUsage = {
    "dkward",
    "[OPTION]...\n"
    "  or:  dkward --today [--notify] [--quiet] [--date YYYY-MM-DD] [--data-dir DIR | --home]\n"
    "  or:  dkward --alarms [--print] [--now YYYY-MM-DDTHH:MM] [--data-dir DIR | --home]\n"
    "  or:  dkward --sync [--wait] [--data-dir DIR | --home]",
    "Deskward Plus 1.6, a personal organizer: calendar, daily planner, notes,\n"
    "reminders, phone book and calculator, with its data files in the current\n"
    "directory (or the one --data-dir or --home names). With --today it prints\n"
    "the day's reminder, appointments, planner rows and notes instead (--notify:\n"
    "as desktop notifications) and opens no window; with --alarms it announces\n"
    "the planner hours and reminders that are due now.\n"
    "Keys on the main screen: the red letter of each button; Esc ends the program.\n"
    "F12 saves a screenshot; Alt+Enter toggles full screen.\n"
    "Window, printer and serial ports: ~/.config/deskward/platform.conf.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  // The day's summary reads a command line of its own.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--today") == 0) {
      plat::UseWindow();  // the host's date; no window is opened
      return exchange::CloseStandardOutput("dkward", exchange::TodayMain(argc, argv, stdout, stderr));
    }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--alarms") == 0) {
      plat::UseWindow();  // the host's clock; no window is opened
      return exchange::AlarmsMain(argc, argv, stdout, stderr);
    }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--sync") == 0) {
      plat::UseWindow();
      try {
        return exchange::CloseStandardOutput("dkward", itemsync::DkwardSyncMain(argc, argv, stdout, stderr));
      } catch (const plat::ExitRequest& request) {
        return request.code;
      }
    }
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine& line) {
    // Typed in a directory without data, it works where the menu's does.
    plat::UseHomeWhenNoDataHere(line, "dkward", dkmake::DataFileNames());
    plat::UseWindow();
    return shell::RunDkward();
  });
}
