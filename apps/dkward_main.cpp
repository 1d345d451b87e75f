// dkward: the organizer. Everything but this entry point lives in the libraries.
#include <cstdio>
#include <cstring>

#include "exchange/today_run.h"
#include "platform/backend.h"
#include "platform/exitcode.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--today") == 0) {
      plat::UseWindow();  // the host's date; no window is opened
      return exchange::TodayMain(argc, argv, stdout, stderr);
    }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Usage: dkward\n"
          "Deskward Plus 1.6, a personal organizer: calendar, daily planner, notes,\n"
          "reminders, phone book and calculator, with its data files in the current\n"
          "directory. Run it from the directory that holds your data.\n"
          "Keys on the main screen: the red letter of each button; Esc ends the program.\n"
          "F12 saves a screenshot; Alt+Enter toggles full screen.\n"
          "Window, printer and serial ports: ~/.config/deskward/platform.conf.\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Deskward Plus 1.6\n");
      return 0;
    }
  }
  plat::UseWindow();
  try {
    return shell::RunDkward();
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
