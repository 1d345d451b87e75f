// The writers' lock: the organizer's run against imports and dkpasswd from a
// terminal, the programs it starts, readers, and --wait.
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "envguard.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/host/datalock.h"
#include "shell/startup.h"

namespace {

using dktest::NoteBytes;
using dktest::Repeat;

const std::string kBuild = DK_BUILD_DIR;

struct Ran {
  int code;
  std::string err;
};

class DataLock : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    env.Set(plat::kWritersLockVariable, std::nullopt);
    dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
    dir.Write("t1.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a@t\r\n"
              "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260309\r\nSUMMARY:Board\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
  }
  void TearDown() override {
    plat::ReleaseWritersLock();
    AppTest::TearDown();
  }
  // A program of the build in the scratch directory, as from a terminal (no
  // variable of the organizer) unless `fromOrganizer`.
  Ran Run(const std::string& args, bool fromOrganizer = false) const {
    const std::string cmd = std::string(fromOrganizer ? "" : "env -u DKWARD_LOCK ") + kBuild + "/" + args +
                            " </dev/null >/dev/null 2>" + dir.path() + "/err.txt";
    const int status = std::system(cmd.c_str());
    return {WEXITSTATUS(status), dir.Read("err.txt")};
  }
  // Another process that holds the lock as `program` for `ms` milliseconds.
  pid_t HoldElsewhere(const char* program, int ms) const {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_NAME, program);
      plat::TakeWritersLock(plat::LockWait::kRefuse);
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      _exit(0);
    }
    char c;
    if (read(ready[0], &c, 1) != 1) return -1;
    close(ready[0]);
    close(ready[1]);
    return pid;
  }
  bool Imported() const { return dir.Read("HAPPOINT.DAT").find("Board") != std::string::npos; }
  dktest::EnvGuard env;
};

TEST_F(DataLock, WhileTheOrganizerIsOpenWritersAreRefusedAndReadersGoOn) {
  char name[17] = {};
  prctl(PR_GET_NAME, name);
  prctl(PR_SET_NAME, "dkward");  // the holder as the others see it
  plat::HoldWritersLockForRun();
  const std::string before = dir.Read("HAPPOINT.DAT");
  const std::string refusal = "the organizer is open on " + dir.path() + "; close it, or use --wait\n";
  struct Case {
    const char* args;
    int code;
    std::string err;  // "-": not refused, whatever else it says
  } cases[] = {
      {"dkical import t1.ics", 3, "dkical: " + refusal},
      {"dkvcard import t1.ics", 3, "dkvcard: " + refusal},
      {"dkpasswd --clear", 3, "dkpasswd: " + refusal},
      {"dkical import --dry-run t1.ics", 0, "-"},
      {"dkical export", 0, "-"},
      {"dkvcard export", 0, "-"},
  };
  for (const Case& c : cases) {
    const Ran r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    if (c.err == "-") {
      EXPECT_EQ(r.err.find("organizer"), std::string::npos) << c.args;
    } else {
      EXPECT_EQ(r.err, c.err) << c.args;
    }
  }
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), before);
  // A program the organizer started writes under its lock.
  EXPECT_EQ(Run("dkical import t1.ics", true).code, 0);
  EXPECT_TRUE(Imported());
  prctl(PR_SET_NAME, name);
}

TEST_F(DataLock, TheOrganizerHoldsItForItsWholeRunAndItsChildrenPass) {
  // The logo program the organizer starts, found in the data directory: it
  // sees the lock taken and imports through it.
  dir.Write("LOGO.EXE", "#!/bin/sh\nflock -n .dkward-lock true; echo \"held=$?\" > probe.txt\n" + kBuild +
                              "/dkical import t1.ics >/dev/null 2>>probe.txt\necho \"import=$?\" >> probe.txt\n");
  chmod((dir.path() + "/LOGO.EXE").c_str(), 0755);
  dktest::Key(27);
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);
  EXPECT_EQ(dir.Read("probe.txt"), "held=1\nimport=0\n");
  EXPECT_TRUE(Imported());
  // Closed, it lets the next writer in and names no lock any more.
  EXPECT_EQ(std::getenv(plat::kWritersLockVariable), nullptr);
  EXPECT_EQ(Run("dkpasswd --clear").code, 0);
}

TEST_F(DataLock, WaitTakesTheLockOnceTheHolderLetsGo) {
  const pid_t holder = HoldElsewhere("dkvcard", 400);
  ASSERT_GT(holder, 0);
  const Ran refused = Run("dkical import t1.ics");
  EXPECT_EQ(refused.code, 3);
  EXPECT_EQ(refused.err, "dkical: dkvcard is writing in " + dir.path() + "; try again, or use --wait\n");
  EXPECT_FALSE(Imported());
  const Ran waited = Run("dkical import --wait t1.ics");
  EXPECT_EQ(waited.code, 0) << waited.err;
  EXPECT_TRUE(Imported());
  int status = 0;
  waitpid(holder, &status, 0);
}

TEST_F(DataLock, TheLockFileIsNoDataFileAndAReadOnlyDirectoryIsNotRefused) {
  EXPECT_EQ(plat::TakeWritersLock(plat::LockWait::kRefuse), "");
  EXPECT_TRUE(dir.Exists(".dkward-lock"));
  EXPECT_EQ(dir.Read(".dkward-lock"), "");
  plat::ReleaseWritersLock();
  const std::string sub = dir.path() + "/ro";
  mkdir(sub.c_str(), 0555);
  if (access(sub.c_str(), W_OK) == 0) GTEST_SKIP() << "running with privileges that write anywhere";
  ASSERT_EQ(chdir(sub.c_str()), 0);
  EXPECT_EQ(plat::TakeWritersLock(plat::LockWait::kRefuse), "");
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace
