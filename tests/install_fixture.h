// Shared pieces of the installer tests: drive A is the scratch directory,
// where the test stands (the package); drive C is a home directory of its own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "install/installer.h"
#include "install/installfiles.h"
#include "planner_fixture.h"
#include "platform/headless/headless.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"

namespace dktest {

namespace fs = std::filesystem;

inline const char kCompleted[] = "   THIS COMPLETES THE INSTALLATION OF DESKWARD PLUS 1.6";
inline const char kAborted[] = "                    INSTALLATION ABORTED";

// Each package file holds its own bytes, zero bytes among them.
inline std::string PackageBytes(const std::string& name) {
  std::string bytes = name + std::string(3, '\0');
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7 + name.size());
  return bytes;
}

inline std::string ReadHost(const fs::path& p) {
  std::string out;
  return plat::ReadWholeFile(p.string(), out, 1 << 20) ? out : std::string("<unreadable>");
}

// D is not ready unless a test maps it.
class Installer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    home = std::make_unique<ScratchDir>();
    plat::ChangeDirectory(dir.path());
    env.emplace();
    env->Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    env->Set("DKWARD_DRIVE_A", dir.path());
    env->Set("DKWARD_DRIVE_C", home->path());
    env->Set("DKWARD_DRIVE_D", "");
    plat::ReloadConfig();
  }
  void TearDown() override {
    plat::ChangeDirectory(dir.path());
    home.reset();
    env.reset();
    plat::UseInstallerDrives(false);
    AppTest::TearDown();
  }
  void WriteAllPackageFiles() {
    for (const char* name : install::kPackageFiles) dir.Write(name, PackageBytes(name));
  }
  fs::path Target() const { return fs::path(home->path()) / "DKWARD"; }
  // Any key for the welcome, the drive, the path, the answer, then `keys`.
  static void Answer(const std::string& drive, const std::string& path, const std::string& yes,
                     const std::string& keys = " ") {
    Type(" " + drive + "\r" + path + "\r" + yes + "\r" + keys);
  }
  int Run() { return ExitCodeOf([] { return install::RunInstaller(); }); }

  std::unique_ptr<ScratchDir> home;
  std::optional<EnvGuard> env;
};

}  // namespace dktest
