// Where F12 screenshots go and what they are called.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "envguard.h"
#include "harness.h"
#include "platform/window/screenshot_path.h"

namespace fs = std::filesystem;

namespace {

// Each case rewrites user-dirs.dirs in the scratch home and asks again. An empty result is the
// answer for a missing file, a missing directory, an unquoted or relative value, and a value that
// is the home itself.
TEST(ScreenshotPath, ThePicturesDirectoryOfTheDesktopWhenItExists) {
  dktest::ScratchDir dir;
  const std::string home = dir.path() + "/home";
  fs::create_directories(home + "/.config");
  fs::create_directories(home + "/Bilder");
  fs::create_directories(dir.path() + "/elsewhere/my pics");
  fs::create_directories(dir.path() + "/xdg");
  dktest::EnvGuard env;
  env.Set("HOME", home);
  // Unset, so that the lookup falls back to .config under HOME, where the cases write their file.
  env.Set("XDG_CONFIG_HOME", std::nullopt);

  struct Case {
    const char* what;
    const char* file;  // nullptr: no user-dirs.dirs
    std::string expected;
  } cases[] = {
      {"no file", nullptr, ""},
      {"home relative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"trailing slash", "XDG_PICTURES_DIR=\"$HOME/Bilder/\"\n", home + "/Bilder"},
      {"absolute, escaped", "# XDG_PICTURES_DIR=\"$HOME/x\"\n  XDG_PICTURES_DIR=\"ABS/elsewhere/my\\ pics\"\n",
       dir.path() + "/elsewhere/my pics"},
      {"missing directory", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
      {"the home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", ""},
      {"relative", "XDG_PICTURES_DIR=\"Bilder\"\n", ""},
      {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/Gone\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n",
       home + "/Bilder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left, since the nullptr case must find no file; removing a file
    // that is not there is no error.
    fs::remove(home + "/.config/user-dirs.dirs");
    if (c.file != nullptr) {
      std::string text = c.file;
      if (const auto at = text.find("ABS"); at != std::string::npos) text.replace(at, 3, dir.path());
      dir.Write("home/.config/user-dirs.dirs", text);
    }
    EXPECT_EQ(plat::PicturesDirectory(), c.expected);
  }

  // XDG_CONFIG_HOME names where the file is.
  env.Set("XDG_CONFIG_HOME", dir.path() + "/xdg");
  // The file of the last case still lies in .config and names Bilder, so an empty answer shows
  // that the old place is not tried as well.
  EXPECT_EQ(plat::PicturesDirectory(), "");
  dir.Write("xdg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(plat::PicturesDirectory(), home + "/Bilder");
}

TEST(ScreenshotPath, NamedByDateAndTimeAndNeverOverwritten) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  // Months count from 0, so 2 is March and prints as 03; the one-digit values show the padding
  // with zeros.
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(plat::ScreenshotName(when, 1), "dkward-20260307-090503.png");
  EXPECT_EQ(plat::ScreenshotName(when, 2), "dkward-20260307-090503-2.png");

  dktest::ScratchDir dir;
  dktest::EnvGuard env;
  env.Set("HOME", dir.path());
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  std::string first, second, third;
  close(plat::NewScreenshotFile(when, first));  // no pictures directory: the current one
  EXPECT_EQ(first, "dkward-20260307-090503.png");
  EXPECT_TRUE(dir.Exists(first));
  // Same second, and the first name is taken, so the number goes up to 2 and the name gets its
  // suffix.
  close(plat::NewScreenshotFile(when, second));
  EXPECT_EQ(second, "dkward-20260307-090503-2.png");

  fs::create_directories(dir.path() + "/Pictures");
  fs::create_directories(dir.path() + "/.config");
  dir.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  // The numbering is per directory: nothing in Pictures has this name yet, so the third file
  // carries no suffix.
  close(plat::NewScreenshotFile(when, third));
  EXPECT_EQ(third, dir.path() + "/Pictures/dkward-20260307-090503.png");
}

}  // namespace

namespace {

// The picture written as a PNG; a file size limit stands in for a full disk
// at each point of the writing, the last flush inside the close included.
TEST(ScreenshotPath, AScreenshotThatCannotBeWrittenWhollyLeavesNoFile) {
  dktest::ScratchDir dir;
  std::vector<unsigned char> rgb(640 * 350 * 3);
  unsigned seed = 7;
  // Noise from a fixed seed is the same in each run and hardly compresses, so the PNG stays large
  // enough for the limits below to cut it at different points.
  for (unsigned char& b : rgb) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
  std::tm when{};
  when.tm_year = 126;
  when.tm_mday = 1;
  std::string path;
  ASSERT_TRUE(plat::WriteScreenshot(plat::NewScreenshotFile(when, path), path, rgb));
  const auto whole = fs::file_size(path);
  ASSERT_EQ(dir.Read(fs::path(path).filename().string()).substr(1, 3), "PNG");
  fs::remove(path);

  struct sigaction ignore{}, old{};
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
  // error that the code under test can handle.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // From no byte at all up to all but the last one, measured against the size of the complete
  // file.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, static_cast<rlim_t>(whole / 2), static_cast<rlim_t>(whole - 1)}) {
    SCOPED_TRACE(limit);
    rlimit small = saved;
    // Only the soft limit drops; the hard one stays, so the saved value can be put back without
    // privileges.
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = plat::WriteScreenshot(plat::NewScreenshotFile(when, path), path, rgb);
    // Put back before the checks, so that whatever they write is not cut by the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(path)) << path;
  }
  sigaction(SIGXFSZ, &old, nullptr);
}

}  // namespace
