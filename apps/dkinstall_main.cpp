// dkinstall: copies the package from the directory it is started in (drive A)
// to a directory of drive C or D.
#include "install/installer.h"
#include "platform/headless/backend.h"
#include "platform/host/settings.h"
#include "platform/run/program_main.h"

namespace {

const plat::CmdUsage kUsage = {
    "dkinstall",
    "",
    "Installs Deskward Plus 1.6 from the package directory it is started in\n"
    "(drive A) into a directory of drive C (your home directory) or D, as\n"
    "the screens ask. Drive letters: ~/.config/deskward/platform.conf or\n"
    "DKWARD_DRIVE_A ... DKWARD_DRIVE_Z.",
    {},
};

}  // namespace

int main(int argc, char** argv) {
  return plat::RunMain(argc, argv, kUsage, [](const plat::CmdLine&) {
    plat::UseInstallerDrives(true);
    plat::UseWindow();
    return install::RunInstaller();
  });
}
