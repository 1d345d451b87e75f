// LPT1: the status of each kind of target and what a job delivers.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/devices/printer.h"
#include "platform/host/faults.h"
#include "platform/host/settings.h"

namespace fs = std::filesystem;

namespace {

using dktest::EnvGuard;

// "A", e acute, a box line and a block, then the CR LF line end and a form feed.
const std::string kJob = "A\x82\xC4\xDB\r\n\x0C";
const std::string kJobUtf8 = "A\xC3\xA9\xE2\x94\x80\xE2\x96\x88\r\n\x0C";

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    fs::create_directory(dir.path() + "/bin");
    env.Set("PATH", dir.path() + "/bin");
    env.Set("HOME", dir.path());
    env.Set("LPDEST", std::nullopt);
    env.Set("PRINTER", std::nullopt);
  }
  void TearDown() override { plat::ReloadConfig(); }

  void Target(const std::string& lpt1) {
    env.Set("DKWARD_LPT1", lpt1);
    plat::ReloadConfig();
  }
  std::string Abs(const std::string& rel) const { return dir.path() + "/" + rel; }
  void Script(const std::string& rel, const std::string& body) const {
    dir.Write(rel, "#!/bin/sh\n" + body);
    chmod(Abs(rel).c_str(), 0755);
  }

  dktest::ScratchDir dir;
  EnvGuard env;
};

TEST_F(PrinterTest, FileTargetAppendsUtf8) {
  Target("file:" + Abs("lpt1.txt"));
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  EXPECT_FALSE(dir.Exists("lpt1.txt"));  // asking does not create it
  EXPECT_TRUE(plat::PrintJob(kJob));
  EXPECT_TRUE(plat::PrintJob(kJob));
  EXPECT_EQ(dir.Read("lpt1.txt"), kJobUtf8 + kJobUtf8);
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
}

// A job that a full disk stops part-way leaves the file as it was before the
// job, at whichever write it stops.
TEST_F(PrinterTest, AFailedJobToAFileIsCutBackToTheSizeBefore) {
  Target("file:" + Abs("lpt1.txt"));
  ASSERT_TRUE(plat::PrintJob(kJob));
  const std::string before = dir.Read("lpt1.txt");
  const std::string big(64 * 1024, 'x');
  plat::faults::Clear();
  ASSERT_TRUE(plat::PrintJob(big));
  const int writes = plat::faults::OperationsSeen();
  for (int k = 1; k <= writes; ++k) {
    SCOPED_TRACE(k);
    dir.Write("lpt1.txt", before);
    plat::faults::FailOperation(k, ENOSPC);
    EXPECT_FALSE(plat::PrintJob(big));
    plat::faults::Clear();
    EXPECT_EQ(dir.Read("lpt1.txt"), before);
  }
}

TEST_F(PrinterTest, TargetsThatCannotTakeAJobAreNotReady) {
  fs::create_directory(Abs("locked"));
  dir.Write("locked/lpt1.txt", "");
  chmod(Abs("locked/lpt1.txt").c_str(), 0444);
  const std::string cases[] = {
      "file:" + Abs("no-dir/lpt1.txt"),
      "file:" + Abs("locked"),               // a directory
      "command:no-such-print-command",
      "command:" + Abs("bin/missing -x"),
      "device:" + Abs("no-such-device"),
      "lp",                                 // no kind
      "",
  };
  const bool root = geteuid() == 0;
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    Target(c);
    EXPECT_NE(plat::PrinterStatus(), 0x90);
    EXPECT_FALSE(plat::PrintJob(kJob));
  }
  if (!root) {
    Target("file:" + Abs("locked/lpt1.txt"));
    EXPECT_NE(plat::PrinterStatus(), 0x90);
    EXPECT_FALSE(plat::PrintJob(kJob));
  }
  EXPECT_EQ(dir.Read("locked/lpt1.txt"), "");
}

TEST_F(PrinterTest, CommandTakesTheJobOnItsInput) {
  Script("bin/takejob", "/bin/cat > \"$1\"\n");
  Target("command:takejob " + Abs("job.txt"));
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  EXPECT_TRUE(plat::PrintJob(kJob));
  EXPECT_EQ(dir.Read("job.txt"), kJobUtf8);

  // A command that fails, or stops reading, has not printed the job.
  Script("bin/refuse", "exit 1\n");
  Target("command:refuse");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  EXPECT_FALSE(plat::PrintJob(std::string(1 << 20, 'x')));
  // Taking the whole job is not enough: the command must also succeed.
  Script("bin/takethenfail", "/bin/cat > \"" + Abs("taken.txt") + "\"\nexit 3\n");
  Target("command:takethenfail");
  EXPECT_FALSE(plat::PrintJob(kJob));
  EXPECT_EQ(dir.Read("taken.txt"), kJobUtf8);
}

TEST(PrinterPort, StatusRegisterGivesTheBiosByte) {
  // Register bits: 0x80 not busy (inverted by the port), 0x40 ACK, 0x20 paper
  // out, 0x10 selected, 0x08 no error (the pin is active low).
  struct Case {
    int raw;
    std::uint8_t status;
  } cases[] = {
      {0xD8, 0x90},  // idle, selected, no error: ready
      {0x58, 0x10},  // busy
      {0x98, 0xD0},  // acknowledging
      {0xF8, 0xB0},  // paper out
      {0xC8, 0x80},  // not selected
      {0xD0, 0x98},  // error
      {0xDF, 0x90},  // the low bits are not part of the byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(plat::PortStatusByte(c.raw), c.status);
  }
}

TEST_F(PrinterTest, LpNeedsADestination) {
  if (fs::exists("/etc/cups/lpoptions")) GTEST_SKIP() << "this host has a CUPS default";
  Script("bin/lp", "/bin/cat > \"" + Abs("job.txt") + "\"\n");
  Target("command:lp");
  EXPECT_NE(plat::PrinterStatus(), 0x90);  // no lpstat on PATH, nothing configured

  env.Set("LPDEST", "office");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  env.Set("LPDEST", std::nullopt);

  fs::create_directory(Abs(".cups"));
  dir.Write(".cups/lpoptions", "Default office\n");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  fs::remove(Abs(".cups/lpoptions"));

  Target("command:lp -d office");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);

  Script("bin/lpstat", "echo 'system default destination: office'\n");
  Target("command:lp");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  Script("bin/lpstat", "echo 'no system default destination'\n");
  EXPECT_NE(plat::PrinterStatus(), 0x90);
}

TEST_F(PrinterTest, DeviceGetsRawBytes) {
  dir.Write("port", "");
  Target("device:" + Abs("port"));
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  EXPECT_TRUE(plat::PrintJob(kJob));
  EXPECT_EQ(dir.Read("port"), kJob);
  Target("device:/dev/null");
  EXPECT_EQ(plat::PrinterStatus(), 0x90);
  EXPECT_TRUE(plat::PrintJob(kJob));
}

}  // namespace
