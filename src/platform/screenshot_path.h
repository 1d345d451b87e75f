// Where a screenshot goes: the user's pictures directory when the desktop
// names one that exists, else the current (data) directory; the name tells
// the date and time it was taken.
#pragma once
#include <ctime>
#include <string>

namespace plat {

// XDG_PICTURES_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config),
// when it names an existing directory other than the home directory itself;
// "" otherwise.
std::string PicturesDirectory();

// "dkward-YYYYMMDD-HHMMSS.png"; from the second one in the same second on,
// "-N" before ".png".
std::string ScreenshotName(const std::tm& when, int n);

// The path for a screenshot taken now, never one that exists already.
std::string NewScreenshotPath();

}  // namespace plat
