// dkmake: creates every missing data file in the current directory.
#include "dkmake/dkmake.h"
#include "platform/host/datahome.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "dkmake",
    "[OPTION]...",
    "Creates every missing Deskward data file and DKWARD.cfg in the current\n"
    "directory (or the one --data-dir or --home names); existing files are left\n"
    "as they are. dkward runs it at every start.",
    {plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    // RunDkmake gets no argument and the callback reads no option, so a directory named with
    // --data-dir or --home has to be taken up outside this lambda.
    return dkmake::RunDkmake();
  });
}
