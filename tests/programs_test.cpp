// Program switches from the main screen: sibling programs, the memory report,
// the DOS prompt and the backup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "shell/programs.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/event.h"

namespace fs = std::filesystem;

namespace {

std::string Config(int backColour) {
  std::string lines[19] = {"1", "0", "", " ", "0", "", "11", std::to_string(backColour), "0", "7",
                           "0", "7", "8", "0", "4", "1", "6", "1", "17"};
  std::string out;
  for (auto& l : lines) out += l + "\r\n";
  return out;
}

class Switches : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    fs::create_directory(dir.path() + "/bin");
    env.Set("PATH", dir.path() + "/bin");
    // The stand-ins, not the package's programs, beside the shipped help.
    env.Set("DKWARD_PROGRAM_DIR", dir.path() + "/bin");
    std::filesystem::copy_file(DK_BUILD_DIR "/HELP.DAT", dir.path() + "/bin/HELP.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    env.Set("COMSPEC", dir.path() + "/bin/prompt.sh");
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
    env.Set("DKWARD_DRIVE_A", std::nullopt);
    plat::ReloadConfig();
    dir.Write("DKWARD.cfg", Config(2));
  }
  void TearDown() override {
    AppTest::TearDown();
    plat::ReloadConfig();
  }
  // A program that notes its name and arguments in run.log; `extra` runs after.
  void Program(const std::string& path, const std::string& extra = {}) {
    dir.Write(path, "#!/bin/sh\necho \"${0##*/} $*\" >> \"" + dir.path() + "/run.log\"\n" + extra);
    chmod((dir.path() + "/" + path).c_str(), 0755);
  }
  std::string Log() { return dir.Read("run.log"); }
  dktest::EnvGuard env;
};

TEST_F(Switches, SiblingProgramsGetTheirTails) {
  Program("ideabin.exe");
  Program("bin/LISTS.EXE");
  Program("voruvov.exe");
  Program("mem.exe");
  dktest::Type("ijtl");
  dktest::Type("X");  // no program: the memory report is the lower-case key only
  dktest::Key(27);
  shell::MainLoop();
  EXPECT_EQ(Log(), "ideabin.exe info.inf 4\nideabin.exe journal.inf 1\nLISTS.EXE TODO.LST\nvoruvov.exe \n");
  EXPECT_TRUE(plat::screen.graphicsOn);
}

TEST_F(Switches, TheMemoryReportWaitsForAKeyThatStaysForTheLoop) {
  Program("mem.exe");
  dktest::Key('x');
  dktest::Key(27);  // read by the report's wait, then ends the loop
  dktest::Ext(ui::kScanF9);
  shell::MainLoop();
  EXPECT_EQ(Log(), "mem.exe /c\n");
  EXPECT_EQ(plat::headless::Pending(), 1u);
}

TEST_F(Switches, ASiblingThatChangesTheColoursShowsThemAtOnce) {
  Program("voruvov.exe", "printf '" + Config(4) + "' > \"" + dir.path() + "/DKWARD.cfg\"\n");
  dktest::Key('l');
  dktest::Key(27);
  shell::MainLoop();
  EXPECT_EQ(state::Settings.backColour, 4);
  EXPECT_EQ(dktest::Pixel(0, 40), 4);  // the work area's dots in the new colour
}

TEST_F(Switches, TheDosPromptComesBackToItsDirectory) {
  Program("bin/prompt.sh", "cd /\n");
  dktest::Key('m');
  dktest::Key('d');
  dktest::Key(27);
  shell::MainLoop();
  EXPECT_EQ(Log(), "prompt.sh \n");
  EXPECT_EQ(fs::current_path().string(), dir.path());

  // A prompt that removes the program's directory ends it with the I/O report.
  plat::headless::Reset();
  Program("bin/prompt.sh", "/bin/rm -rf \"" + dir.path() + "/gone\"\n");
  fs::create_directory(dir.path() + "/gone");
  fs::current_path(dir.path() + "/gone");
  dktest::Key('m');
  dktest::Key('D');
  testing::internal::CaptureStderr();
  const int code = dktest::ExitCodeOf([] { shell::MainLoop(); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 3 at RunShellPrompt.\n");
  EXPECT_EQ(code, 3);
  fs::current_path(dir.path());
}

TEST_F(Switches, BackupCopiesTheDataFilesAndTheLastKeyGoesOn) {
  fs::create_directory(dir.path() + "/floppy");
  env.Set("DKWARD_DRIVE_A", dir.path() + "/floppy");
  plat::ReloadConfig();
  dir.Write("HREMIND.DAT", "r");
  dir.Write("Hnote.dat", "n");
  dir.Write("TODO.LST", "t");
  Program("bin/prompt.sh");
  dktest::Key('m');
  dktest::Key('b');
  dktest::Key('y');
  dktest::Key('d');  // answers "PRESS ANY KEY", then opens the DOS prompt
  dktest::Key(27);
  shell::MainLoop();
  for (const char* f : {"HREMIND.DAT", "Hnote.dat", "TODO.LST", "DKWARD.cfg"})
    EXPECT_TRUE(fs::exists(dir.path() + "/floppy/" + f)) << f;
  EXPECT_EQ(Log(), "prompt.sh \n");

  // Answered with n: nothing copied, the closing question still asked.
  plat::headless::Reset();
  fs::remove_all(dir.path() + "/floppy");
  fs::create_directory(dir.path() + "/floppy");
  dktest::Key('m');
  dktest::Key('b');
  dktest::Key('n');
  dktest::Ext(ui::kScanF9);  // answers the closing question; the second bar's tests see it
  dktest::Key(27);
  shell::MainLoop();
  EXPECT_TRUE(fs::is_empty(dir.path() + "/floppy"));
  EXPECT_EQ(plat::headless::Pending(), 0u);
}


TEST_F(Switches, TheBackupDialogueIsConsoleText) {
  dktest::Key('y');
  plat::headless::SetDryLimit(0);  // stop at "PRESS ANY KEY", before the redraw
  dktest::ExitCodeOf([] { shell::RunBackup(); });
  EXPECT_TRUE(dktest::ConsoleShows(1, 4, "INSERT FLOPPY IN DRIVE A: - DO YOU WANT TO BACKUP DATA FILES [Y/N] ?"));
  // The screen was cleared from y = 100 down, so the copy lines start at row 6.
  EXPECT_TRUE(dktest::ConsoleShows(1, 6, "COPYING DATA FILES TO DRIVE A:"));
}

}  // namespace

namespace {

// Clicks on each bar region's edges start its program; one pixel outside
// starts nothing. The second bar is opened with its key first.
TEST_F(Switches, BarRegionsEndAtTheirEdges) {
  Program("ideabin.exe");
  Program("bin/LISTS.EXE");
  Program("voruvov.exe");
  Program("utility.exe");
  Program("menu.exe");
  Program("chimer.exe");
  Program("bin/prompt.sh");
  struct Case {
    bool secondBar;
    int x, y;
    int printerOption;
    const char* ran;  // what run.log says afterwards, "" for nothing
  } cases[] = {
      {false, 4, 20, 1, "ideabin.exe info.inf 4\n"},    {false, 72, 20, 1, "ideabin.exe info.inf 4\n"},
      {false, 3, 20, 1, ""},                            {false, 73, 20, 1, ""},
      {false, 30, 14, 1, "ideabin.exe info.inf 4\n"},   {false, 30, 37, 1, "ideabin.exe info.inf 4\n"},
      {false, 30, 13, 1, ""},                           {false, 30, 38, 1, ""},
      {false, 381, 0, 1, "ideabin.exe journal.inf 1\n"}, {false, 442, 37, 1, "ideabin.exe journal.inf 1\n"},
      {false, 380, 20, 1, ""},                          {false, 443, 20, 1, ""},
      {false, 256, 20, 1, "LISTS.EXE TODO.LST\n"},      {false, 294, 20, 1, "LISTS.EXE TODO.LST\n"},
      {false, 255, 20, 1, ""},                          {false, 295, 20, 1, ""},
      {false, 509, 20, 1, "voruvov.exe \n"},            {false, 567, 20, 1, "voruvov.exe \n"},
      {false, 508, 20, 1, ""},                          {false, 568, 20, 1, ""},
      {false, 400, 38, 1, ""},
      {true, 201, 20, 1, "utility.exe \n"},             {true, 279, 20, 1, "utility.exe \n"},
      {true, 200, 20, 1, ""},                           {true, 280, 20, 1, ""},
      {true, 250, 16, 1, "utility.exe \n"},             {true, 250, 15, 1, ""},
      {true, 288, 20, 1, "menu.exe \n"},                    {true, 339, 20, 1, "menu.exe \n"},
      {true, 287, 20, 1, ""},                           {true, 340, 20, 1, ""},
      {true, 348, 20, 1, "prompt.sh \n"},               {true, 439, 20, 1, "prompt.sh \n"},
      {true, 347, 20, 1, ""},                           {true, 440, 20, 1, ""},
      {true, 448, 20, 1, "chimer.exe \n"},              {true, 529, 200, 1, "chimer.exe \n"},
      {true, 447, 20, 1, ""},                           {true, 530, 20, 1, ""},
      {true, 480, 20, 0, ""},  // the alarm needs the printer option
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.secondBar ? "second bar " : "first bar ") << c.x << "," << c.y);
    plat::headless::Reset();
    fs::remove(dir.path() + "/run.log");
    state::Settings.printerOption = static_cast<std::uint8_t>(c.printerOption);
    if (c.secondBar) dktest::Key('m');
    dktest::Click(c.x, c.y);
    dktest::Key(27);
    shell::MainLoop();
    EXPECT_EQ(fs::exists(dir.path() + "/run.log") ? Log() : "", c.ran);
  }
}

TEST_F(Switches, TheAlarmKeyNeedsThePrinterOption) {
  Program("chimer.exe");
  for (const int option : {0, 2, 1}) {
    SCOPED_TRACE(option);
    plat::headless::Reset();
    fs::remove(dir.path() + "/run.log");
    state::Settings.printerOption = static_cast<std::uint8_t>(option);
    dktest::Key('m');
    dktest::Key('s');
    dktest::Key(27);
    shell::MainLoop();
    EXPECT_EQ(fs::exists(dir.path() + "/run.log"), option == 1);
  }
}

}  // namespace
