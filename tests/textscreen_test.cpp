// Programs on the text screen: a stand-in program (a shell script in the
// current directory) runs on the pseudo-terminal, and the test reads the
// 80x25 cell grid and types into it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "platform/run/endsignals.h"
#include "platform/text/textscreen.h"
#include "shell/programs.h"
#include "shell/startup.h"
#include "ui/event.h"
#include "ui/progswitch.h"

namespace fs = std::filesystem;
using plat::text::CellAt;

namespace {

class TextScreen : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    env.Set("PATH", dir.path() + ":/usr/bin:/bin");
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
    plat::ReloadConfig();
  }
  void TearDown() override {
    AppTest::TearDown();
    plat::ReloadConfig();
  }
  void Program(const std::string& name, const std::string& body) {
    dir.Write(name, "#!/bin/sh\n" + body);
    chmod((dir.path() + "/" + name).c_str(), 0755);
  }
  // Runs the program through the program switch and returns the seconds it took.
  double Run(const std::string& name, const std::string& tail = "") {
    const auto start = std::chrono::steady_clock::now();
    ui::SwitchToProgram(name, tail);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  dktest::EnvGuard env;
};

TEST_F(TextScreen, ColouredTextAndCodePage437Characters) {
  // Red, bold blue on the terminal's colour numbers; a section sign, a
  // pilcrow, a box line and an e acute in UTF-8.
  Program("paint.exe",
          "printf '\\033[31mRED\\033[0m \\033[1;34mBLUE\\033[0m \\033[42mbg\\033[0m "
          "\\302\\247\\302\\266\\342\\224\\200\\303\\251\\n'\n");
  Run("paint");
  const std::string row = plat::text::RowText(0);
  EXPECT_EQ(row.substr(0, 12), "RED BLUE bg ");
  EXPECT_EQ(row.substr(12, 4), "\x15\x14\xC4\x82");
  EXPECT_EQ(CellAt(0, 0).attr, 0x04);   // the PC's red on black
  EXPECT_EQ(CellAt(0, 4).attr, 0x09);   // light blue
  EXPECT_EQ(CellAt(0, 9).attr, 0x27);   // grey on green
  EXPECT_EQ(CellAt(0, 12).attr, 0x07);  // the default: grey on black
  EXPECT_EQ(plat::text::CursorRow(), 1);
  EXPECT_EQ(plat::text::CursorCol(), 0);
}

TEST_F(TextScreen, TheProgramSeesATerminalOfEightyByTwentyFive) {
  Program("size.exe", "echo \"$TERM $(stty size) $(tty >/dev/null && echo tty)\"\n");
  Run("size");
  EXPECT_TRUE(plat::text::Shows("xterm 25 80 tty")) << plat::text::RowText(0);
}

TEST_F(TextScreen, TypedKeysReachTheProgram) {
  Program("ask.exe", "printf 'name? '; read line; echo \"got:$line\"\n");
  plat::headless::WaitForText("name?");
  plat::headless::TypeOnTextScreen("Ann");
  plat::headless::KeyOnTextScreen(8, 14);  // Backspace
  plat::headless::TypeOnTextScreen("a\r");
  Run("ask");
  EXPECT_TRUE(plat::text::Shows("got:Ana")) << plat::text::RowText(1);
}

TEST_F(TextScreen, CtrlCReachesTheProgramAndNotDkward) {
  Program("loop.exe", "trap 'echo caught; exit 0' INT\necho ready\nwhile :; do sleep 0.1; done\n");
  plat::headless::WaitForText("ready");
  plat::headless::KeyOnTextScreen(3, 46);  // Ctrl+C
  EXPECT_LT(Run("loop"), 10.0);
  EXPECT_TRUE(plat::text::Shows("caught"));
  EXPECT_FALSE(plat::QuitRequested());
}

TEST_F(TextScreen, TheWaitIsForTheProgramNotForItsTerminal) {
  // A background process keeps the terminal open after the program ended.
  Program("leave.exe", "sleep 30 &\necho left\n");
  EXPECT_LT(Run("leave"), 10.0);
  EXPECT_TRUE(plat::text::Shows("left"));
}

TEST_F(TextScreen, ClosingTheWindowHangsUpAProgramThatNeverEnds) {
  Program("voruvov.exe", "echo $$ > pid\necho running\nwhile :; do sleep 1; done\n");
  dktest::Key('l');
  plat::headless::WaitForText("running");
  plat::headless::CloseWhileOnTextScreen();
  const auto start = std::chrono::steady_clock::now();
  shell::MainLoop();  // back on the main screen, the close is Esc there too
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  EXPECT_TRUE(plat::QuitRequested());
  const int pid = std::stoi(dir.Read("pid"));
  EXPECT_NE(kill(pid, 0), 0);  // hung up and gone
}

TEST_F(TextScreen, TheMemoryReportStaysUntilItsKey) {
  Program("mem.exe", "echo \"$1\"; echo '655360 bytes total conventional memory'\n");
  dktest::Key('x');
  dktest::Key(27);  // read by the report's wait, then ends the loop
  dktest::Ext(ui::kScanF9);
  shell::MainLoop();
  EXPECT_TRUE(plat::text::Shows("/c"));
  EXPECT_TRUE(plat::text::Shows("655360 bytes total"));
  EXPECT_EQ(plat::headless::Pending(), 1u);
}

TEST_F(TextScreen, TheDosPromptIsAnInteractiveShellAndComesBackToItsDirectory) {
  env.Set("COMSPEC", "/bin/sh");
  env.Set("PS1", "C> ");
  fs::create_directory(dir.path() + "/sub");
  dktest::Key('m');
  dktest::Key('d');
  dktest::Key(27);
  plat::headless::WaitForText("C> ");
  plat::headless::TypeOnTextScreen("cd sub; echo in:$(basename $PWD)\r");
  plat::headless::WaitForText("in:sub");
  plat::headless::TypeOnTextScreen("exit\r");
  shell::MainLoop();
  EXPECT_TRUE(plat::text::Shows("in:sub"));
  EXPECT_EQ(fs::current_path().string(), dir.path());
}

TEST_F(TextScreen, AProgramThatCannotStartLeavesNoMessage) {
  dir.Write("broken.exe", "not a program");
  chmod((dir.path() + "/broken.exe").c_str(), 0755);
  EXPECT_NE(Run("broken"), -1.0);
  EXPECT_FALSE(plat::text::Shows("not a program"));
  EXPECT_TRUE(plat::screen.graphicsOn);
}

TEST_F(TextScreen, EndingSignalsLeaveTheNoteBeingTypedSaved) {
  plat::CatchEndSignals();
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    plat::headless::Reset();
    dir.Write("Hnote.dat", std::string(1582, '\0'));
    dktest::Key('n');
    dktest::Key('u');
    dktest::Type("HELLO");
    plat::headless::PushSignal(sig);
    testing::internal::CaptureStderr();
    shell::MainLoop();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("received"), std::string::npos) << said;
    EXPECT_EQ(dir.Read("Hnote.dat").substr(82, 5), "HELLO");
    EXPECT_TRUE(plat::QuitRequested());
    plat::ReleaseEndSignals();
    plat::CatchEndSignals();
  }
  plat::ReleaseEndSignals();
}

// With no display at all the start-up's data-file creator runs on the
// terminal dkward was started from, before the graphics error ends it.
TEST(TextScreenStart, WithoutADisplayTheDataFilesAreStillMade) {
  dktest::ScratchDir dir;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DKWARD_PLATFORM_CONF=/nonexistent " +
                              std::string("DKWARD_HOME=") + dir.path() + " " + std::string(DK_BUILD_DIR) +
                              "/dkward </dev/null 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) output += buf;
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find("Graphics error: "), std::string::npos) << output;
  EXPECT_TRUE(dir.Exists("Hnote.dat"));
  EXPECT_TRUE(dir.Exists("DKWARD.cfg"));
}

}  // namespace
