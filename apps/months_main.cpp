// months: the year view, on the terminal.
#include "companions/months.h"
#include "companions/program.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "months",
    "[OPTION]...",
    "Shows the twelve months of today's year (the calendar's day when the\n"
    "organizer starts it), with the days that have a note or a planner marked.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  // No date is taken here: the callback ignores the command line and RunMonths gets no argument,
  // so a day chosen in the organizer has to arrive by another way.
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    return companions::RunOnTerminal("months", [] { return companions::RunMonths(); });
  });
}
