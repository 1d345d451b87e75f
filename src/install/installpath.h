// The install path as typed: checked, and taken apart into a drive and the
// directories below that drive's root.
#pragma once
#include <string>
#include <vector>

namespace install {

struct InstallPath {
  int drive = -1;                  // 0 = A
  std::vector<std::string> parts;  // from the drive's root down
};

// Spaces around the text are dropped. False for an empty text and for one holding "/", a control character, "*",
// "?" or a ":" other than the one after a leading drive letter. A path with
// no drive letter is on the current drive. One that does not start with "\"
// starts at the current directory (`here`, its directories below the root)
// on the current drive and at the root on any other. "." stays, ".." goes up
// one directory but never above the root.
bool ParseInstallPath(const std::string& text, int currentDrive, const std::vector<std::string>& here,
                      InstallPath& out);

}  // namespace install
