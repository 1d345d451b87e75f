// Where a screenshot goes: the user's pictures directory when the desktop
// names one that exists, else the current (data) directory; the name tells
// the date and time it was taken.
#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace plat {

// XDG_PICTURES_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config),
// when it names an existing directory other than the home directory itself;
// "" otherwise.
std::string PicturesDirectory();

// "dkward-YYYYMMDD-HHMMSS.png"; from the second one in the same second on,
// "-N" before ".png".
std::string ScreenshotName(const std::tm& when, int n);

// Creates the file for a screenshot taken at `when`, in the pictures
// directory or else the current one: the first name of ScreenshotName that is
// free. It is always a new file of its own, never reached through a link (a
// link of the name, even a dangling one, counts as taken). The descriptor
// (write-only) with its path in `path`; -1 when none can be made.
int NewScreenshotFile(const std::tm& when, std::string& path);

// Writes `rgb` (rows of 640 pixels, three bytes a pixel) as a PNG into the new file
// `path` open on fd, and closes it. On any failure, the last flush inside the
// close included, the file is removed and the result is false.
bool WriteScreenshot(int fd, const std::string& path, const std::vector<unsigned char>& rgb);

// What the window's title says after a screenshot that could not be written.
constexpr const char* kScreenshotFailedTitle = "Deskward Plus 1.6 - the screenshot could not be written";

}  // namespace plat
