// chimer: the alarm setter, on the terminal.
#include "companions/chimer.h"
#include "companions/program.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

// The last member, which ideabin and lists set to the number of operands they read, is left out
// here because the synopsis has no operand.
const plat::CmdUsage kUsage = {
    "chimer",
    "[OPTION]...",
    "Turns the alarms of today's planner rows on and off (ALARMS.TXT in the\n"
    "data directory) and sets how many minutes before its hour an alarm\n"
    "comes (alarm.lead of the platform settings); dkward --alarms rings them.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    // The command line goes unnamed since nothing in it is read here; RunChimer's turn comes when
    // RunOnTerminal calls the lambda.
    return companions::RunOnTerminal("chimer", [] { return companions::RunChimer(); });
  });
}
