// lists: the list keeper, on the terminal.
#include "companions/lists.h"
#include "companions/program.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "lists",
    "[OPTION]... [FILE]",
    "Keeps the to-dos of FILE (TODO.LST when none is named) in the data\n"
    "directory: due dates, priorities, done marks and a note each.",
    {plat::kDataDirOption, plat::kHomeOption},
    1,
};

// Kept outside main so that the lambda for RunOnTerminal, which has no captures, can read it.
std::string fileName = "TODO.LST";

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine& line) {
    if (!line.args.empty()) fileName = line.args[0];
    return companions::RunOnTerminal("lists", [] { return companions::RunLists(fileName); });
  });
}
