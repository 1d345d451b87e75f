// dkpasswd: sets or clears the start-up password in DKWARD.cfg.
#include "platform/host/datahome.h"
#include "platform/host/datalock.h"
#include "platform/host/hostfile.h"
#include "platform/run/program_main.h"
#include "shell/passwd_tool.h"

namespace {

// The name "clear" must stay the same as in the Has call in main, which is how the switch reaches
// the tool.
const plat::CmdUsage kUsage = {
    "dkpasswd",
    "[OPTION]...",
    "Run in the data directory (or name it with --data-dir or --home). Without\n"
    "--clear it asks twice for the new start-up password (not shown while typed)\n"
    "and stores its hash in line 3 of DKWARD.cfg. The other lines of the file are\n"
    "kept as they are.",
    {{"clear", 0, nullptr, "remove the password"}, plat::kWaitOption, plat::kDataDirOption, plat::kHomeOption},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine& line) {
    // The lock comes before the tool runs, so a run that cannot have it ends with kExitLocked
    // before any password is asked for; --wait is passed on to the lock call.
    if (!plat::LockForWriting("dkpasswd", line.Has("wait"), stderr)) return plat::kExitLocked;
    return shell::RunPasswdTool(line.Has("clear"), plat::ReadSecretLine);
  });
}
