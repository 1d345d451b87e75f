// The platform settings file and its environment overrides.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/host/settings.h"

namespace fs = std::filesystem;

namespace {

using dktest::EnvGuard;

// Starts each test from a scratch home directory with no overrides set. Settings are loaded on the
// first plat::Config() after a ReloadConfig(), so a test may still write its file and set
// variables before that call.
class PlatformSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A variable left over from the user's own environment would override the file or the defaults
    // that the tests expect.
    for (const char* v : {"DKWARD_PLATFORM_CONF", "XDG_CONFIG_HOME", "DKWARD_LPT1", "DKWARD_ASPECT",
                          "DKWARD_SCALE", "DKWARD_COM1", "DKWARD_COM2", "DKWARD_COM3", "DKWARD_COM4"})
      env.Set(v, std::nullopt);
    for (char d = 'A'; d <= 'Z'; ++d) env.Set(std::string("DKWARD_DRIVE_") + d, std::nullopt);
    env.Set("HOME", dir.path());
    plat::ReloadConfig();
  }
  // Drops the settings loaded from the scratch directory, so that a later test does not go on
  // using them.
  void TearDown() override { plat::ReloadConfig(); }

  std::string Abs(const std::string& rel) const { return dir.path() + "/" + rel; }
  // The current directory as the settings see it (symbolic links resolved).
  std::string Here() const { return fs::canonical(dir.path()).string(); }

  dktest::ScratchDir dir;
  EnvGuard env;
};

TEST_F(PlatformSettingsTest, NoFileGivesTheDefaults) {
  EXPECT_EQ(plat::PlatformConfPath(), Abs(".config/deskward/platform.conf"));
  const plat::PlatformSettings& s = plat::Config();
  EXPECT_EQ(s.aspect, "4:3");
  EXPECT_EQ(s.screenshot, "shown");
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.lpt1, "command:lp");
  EXPECT_EQ(s.com[0], "/dev/ttyS0");
  EXPECT_EQ(s.com[3], "/dev/ttyS3");
  // Drives are indexed by letter from A, so 2 is C, the drive that stands for the current
  // directory by default.
  EXPECT_EQ(s.drives[2], Here());
  EXPECT_EQ(s.drives[0], Here() + "/backup");  // the backup's floppy, beside the data
  EXPECT_TRUE(s.backupDefault);
  for (int i = 1; i < 26; ++i)
    if (i != 2) {
      EXPECT_EQ(s.drives[i], "") << char('A' + i);
    }
  EXPECT_EQ(plat::CurrentDrive(), 2);
}

TEST_F(PlatformSettingsTest, FileIsReadAndEnvironmentOverridesIt) {
  env.Set("XDG_CONFIG_HOME", Abs("cfg"));
  fs::create_directories(Abs("cfg/deskward"));
  fs::create_directories(Abs("floppy"));
  fs::create_directories(Abs("data/sub"));
  // Besides good values the text has a comment, a blank line, spaces around a line, keys in mixed
  // case, an unknown key and a key without "=". The bare "scale" at the end must not undo the 3
  // set earlier.
  dir.Write("cfg/deskward/platform.conf",
            "# window\n"
            "aspect = square\n"
            "screenshot = RAW\n"
            "  Scale=3  \n"
            "\n"
            "lpt1 = file:/tmp/lpt1 output.txt\n"
            "COM2 = /dev/ttyUSB0\n"
            "drive.a = floppy\n"
            "drive.D = ~/data\n"
            "drive.C =\n"
            "colour = blue\n"
            "scale\n");
  EXPECT_EQ(plat::PlatformConfPath(), Abs("cfg/deskward/platform.conf"));
  {
    const plat::PlatformSettings& s = plat::Config();
    EXPECT_EQ(s.aspect, "square");
    // The file says RAW; the value is stored in lower case.
    EXPECT_EQ(s.screenshot, "raw");
    EXPECT_FALSE(s.backupDefault);  // drive A named by the file
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.lpt1, "file:/tmp/lpt1 output.txt");
    EXPECT_EQ(s.com[0], "/dev/ttyS0");
    EXPECT_EQ(s.com[1], "/dev/ttyUSB0");
    EXPECT_EQ(s.drives[0], Here() + "/floppy");  // relative: from the directory at load time
    // The "~" stands for HOME, which the setup pointed at the scratch directory.
    EXPECT_EQ(s.drives[3], Here() + "/data");
    EXPECT_EQ(s.drives[2], "");  // set empty: not ready
    // C has been emptied, and the current directory lies in neither A (floppy) nor D (data), so no
    // drive holds it.
    EXPECT_EQ(plat::CurrentDrive(), -1);
  }

  env.Set("DKWARD_LPT1", "device:/dev/usb/lp0");
  env.Set("DKWARD_COM2", "/dev/ttyACM0");
  env.Set("DKWARD_SCALE", "2");
  env.Set("DKWARD_ASPECT", "4:3");
  env.Set("DKWARD_DRIVE_A", "");        // takes the drive away
  env.Set("DKWARD_DRIVE_C", dir.path());
  env.Set("DKWARD_DRIVE_E", Abs("data/sub"));
  // The variables have changed, but without a reload the settings loaded earlier still stand.
  const plat::PlatformSettings& before = plat::Config();
  EXPECT_EQ(before.lpt1, "file:/tmp/lpt1 output.txt");  // loaded once
  plat::ReloadConfig();
  const plat::PlatformSettings& s = plat::Config();
  EXPECT_EQ(s.lpt1, "device:/dev/usb/lp0");
  EXPECT_EQ(s.com[1], "/dev/ttyACM0");
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.aspect, "4:3");
  // No variable was set for this one, so the reload takes it from the file again.
  EXPECT_EQ(s.screenshot, "raw");
  EXPECT_EQ(s.drives[0], "");
  EXPECT_EQ(s.drives[2], Here());
  EXPECT_EQ(s.drives[4], Here() + "/data/sub");

  // The deepest drive holding the current directory is the current one.
  fs::current_path(Abs("data/sub"));
  // The directory data/sub lies inside C, D and E alike; E (index 4) has the longest path. One
  // level up only C and D hold the directory, and D wins.
  EXPECT_EQ(plat::CurrentDrive(), 4);
  fs::current_path(Abs("data"));
  EXPECT_EQ(plat::CurrentDrive(), 3);
  fs::current_path(dir.path());
  EXPECT_EQ(plat::CurrentDrive(), 2);
}

TEST_F(PlatformSettingsTest, UnusableValuesKeepTheDefaults) {
  env.Set("DKWARD_PLATFORM_CONF", Abs("my.conf"));
  // Neither a word nor 99 is accepted as a scale, and com5 has no slot, since the ports end at
  // com[3]. A rejected line leaves the default in place and does not stop the loading.
  dir.Write("my.conf", "aspect = wide\nscale = big\nscale = 99\ncom5 = /dev/ttyS4\ndrive.1 = /tmp\n");
  const plat::PlatformSettings& s = plat::Config();
  EXPECT_EQ(s.aspect, "4:3");
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.com[3], "/dev/ttyS3");
}

}  // namespace
