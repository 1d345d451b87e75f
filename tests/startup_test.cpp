#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "envguard.h"
#include "harness.h"
#include "unprivileged.h"
#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "shell/password.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/event.h"

namespace {

// The default configuration with some lines replaced (1-based line numbers).
std::string Config(std::vector<std::pair<int, std::string>> changes = {}) {
  std::vector<std::string> lines = {"1", "0", "", " ", "0", "", "11", "2", "0", "7",
                                    "0", "7", "8", "0", "4", "1", "6", "1", "17"};
  for (auto& [line, text] : changes) lines[static_cast<std::size_t>(line - 1)] = text;
  std::string out;
  for (auto& l : lines) out += l + "\r\n";
  return out;
}

std::string NoteRecordBytes(const std::string& heading, const std::string& body = {}) {
  std::string r(1582, '\0');
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  r.replace(82, body.size(), body);  // body cell 1 on
  return r;
}

class Startup : public dktest::AppTest {
 protected:
  int Run() {
    return dktest::ExitCodeOf([] { shell::RunDkward(); });
  }
  static int Beeps() { return static_cast<int>(plat::headless::Tones().size()); }
};

TEST_F(Startup, AFreshDirectoryGetsItsDataFilesAndTheMainScreen) {
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);  // returned normally
  for (const char* f : {"Hnote.dat", "HFACTS.DAT", "DKWARD.cfg", "HBPHONE.dat", "JOURNAL.inf", "INFO.inf",
                        "HPHNOTE.DAT", "HAPPOINT.dat", "HREMIND.DAT", "HDAILY.dat", "TODO.LST"})
    EXPECT_TRUE(dir.Exists(f)) << f;
  EXPECT_EQ(state::Settings.paletteTwo, 17);
  EXPECT_EQ(state::activePattern, 11);
  EXPECT_FALSE(plat::screen.graphicsOn);  // left graphics mode at the end
  EXPECT_EQ(Beeps(), 0);                  // no alert in a fresh directory
}

// A data file the creator could not make ends the program before the main
// screen, with the directory and the cause on standard error.
TEST_F(Startup, DataFilesThatCannotBeMadeEndTheProgram) {
  dir.Write("Hnote.dat", NoteRecordBytes(""));  // the first of the creator's files is there
  {
    dktest::EnvGuard env;  // no creator anywhere
    env.Set("DKWARD_PROGRAM_DIR", dir.path() + "/nowhere");
    env.Set("PATH", dir.path() + "/nowhere");
    dktest::Key(27);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("HFACTS.DAT is missing in " + dir.path()), std::string::npos) << err;
    EXPECT_NE(err.find("data-file creator"), std::string::npos) << err;
    EXPECT_FALSE(plat::screen.graphicsOn);
    EXPECT_EQ(plat::headless::Pending(), 1u);  // the main screen never waited
  }
  chmod(dir.path().c_str(), 0555);  // a directory the user may not write
  const dktest::ChildResult child = dktest::RunAsNobody([this] {
    dktest::Key(27);
    return Run();
  });
  chmod(dir.path().c_str(), 0755);
  if (child.code == 126) GTEST_SKIP() << "the child process could not become the user nobody";
  EXPECT_EQ(child.code, 1);
  EXPECT_NE(child.err.find(" is missing in " + dir.path() + " and could not be made"), std::string::npos)
      << child.err;
  EXPECT_FALSE(dir.Exists("DKWARD.cfg"));
}

TEST_F(Startup, AlertModeChoosesTheAlerts) {
  struct Case {
    int mode;
    int beeps;  // three per alert; the note alert always runs
  } cases[] = {{4, 9}, {0, 6}, {3, 6}, {1, 6}, {2, 6}, {5, 3}, {7, 3}, {255, 3}};
  for (const Case& c : cases) {
    plat::headless::Reset();
    dir.Write("DKWARD.cfg", Config({{15, std::to_string(c.mode)}}));
    std::string reminders;
    for (int i = 0; i < 16; ++i) reminders += NoteRecordBytes(i == 4 ? "3/09 - dentist" : "");
    dir.Write("HREMIND.DAT", reminders);
    dir.Write("HAPPOINT.dat", NoteRecordBytes("3/8/94", "x") + NoteRecordBytes("3/9/94", "lunch"));
    dir.Write("Hnote.dat", NoteRecordBytes("", "buy milk"));
    dktest::Key(' ');  // dismisses the reminder alert
    dktest::Key(' ');  // dismisses the note alert
    dktest::Key(27);
    EXPECT_EQ(Run(), -1) << c.mode;
    EXPECT_EQ(Beeps(), c.beeps) << "alert mode " << c.mode;
  }
}

TEST_F(Startup, ThePasswordGate) {
  struct Case {
    std::string typed;
    bool opens;
  } cases[] = {{"Secret\r", true}, {"Secret!\r", false}, {"Secrex\b" "t\r", false}, {"\r", false},
               {"secret\r", false}};
  for (const Case& c : cases) {
    plat::headless::Reset();
    dir.Write("DKWARD.cfg", Config({{3, shell::ScramblePassword("Secret")}}));
    dktest::Type(c.typed);
    dktest::Ext(ui::kScanF9);  // seen only by the main loop
    dktest::Key(27);
    const int code = Run();
    if (c.opens) {
      EXPECT_EQ(code, -1);
      EXPECT_EQ(shell::paletteStep, 1);
    } else {
      EXPECT_EQ(code, 0) << c.typed;  // ended quietly at the gate
      EXPECT_EQ(plat::headless::Pending(), 2u) << c.typed;
    }
    EXPECT_FALSE(plat::screen.graphicsOn);
  }
}

TEST_F(Startup, MouseOffHidesTheMouse) {
  dir.Write("DKWARD.cfg", Config({{14, "1"}}));
  dktest::Click(620, 5);  // would end the program if the mouse were used
  dktest::Ext(ui::kScanF9);
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(ui::mousePresent, 0);
  EXPECT_EQ(shell::paletteStep, 1);
}

}  // namespace
