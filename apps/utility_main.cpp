// utility: the utilities, on the terminal.
#include "companions/program.h"
#include "companions/utility.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "utility",
    "[OPTION]...",
    "Checks the data files of the data directory (whole records, headings,\n"
    "files left by an interrupted save, names spelled twice), repairs files\n"
    "that end in a cut record without losing a byte, and backs the data files\n"
    "up into a dated directory.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    // The check, the repair and the backup have no switches of their own: RunUtility gets no
    // argument, so nothing on this command line picks one of them.
    return companions::RunOnTerminal("utility", [] { return companions::RunUtility(); });
  });
}
