// The installer: copies the package from the drive it is started from to a
// directory of drive C or D.
#pragma once

namespace install {

// The whole program, from entering graphics mode to leaving it; the exit code.
int RunInstaller();

}  // namespace install
