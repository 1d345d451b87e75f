// Programs on the text screen: a stand-in program (a shell script in the
// current directory) runs on the pseudo-terminal, and the test reads the
// 80x25 cell grid and types into it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "platform/run/endsignals.h"
#include "platform/text/textscreen.h"
#include "platform/window/window_keys.h"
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

// Keys pressed in the window reach a program that reads its terminal raw as
// xterm sends them, modifiers and all. SDL scan codes are the USB usage ids.
TEST_F(TextScreen, EveryKeyReachesARawReaderWithItsModifiers) {
  enum : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4, kNum = 8 };
  struct Case {
    const char* key;
    int scancode;
    std::uint8_t mods;
    const char* bytes;  // in hex, as the reader writes them
  };
  const Case plain[] = {
      {"Alt+.", 55, kAlt, "1b 2e"},
      {"Alt+/", 56, kAlt, "1b 2f"},
      {"Alt+Backspace", 42, kAlt, "1b 7f"},
      {"Alt+Up", 82, kAlt, "1b 5b 31 3b 33 41"},
      {"Alt+Left", 80, kAlt, "1b 5b 31 3b 33 44"},
      {"Alt+Delete", 76, kAlt, "1b 5b 33 3b 33 7e"},
      {"Alt+Shift+a", 4, kAlt | kShift, "1b 41"},
      {"Ctrl+Alt+a", 4, kCtrl | kAlt, "1b 01"},
      {"Ctrl+c", 6, kCtrl, "03"},
      {"Ctrl+Space", 44, kCtrl, "00"},
      {"Ctrl+2", 31, kCtrl, "00"},
      {"Ctrl+/", 56, kCtrl, "1f"},
      {"Ctrl+[", 47, kCtrl, "1b"},
      {"Ctrl+Tab", 43, kCtrl, "09"},
      {"Shift+Tab", 43, kShift, "1b 5b 5a"},
      {"Ctrl+Backspace", 42, kCtrl, "08"},
      {"Backspace", 42, 0, "7f"},
      {"Up", 82, 0, "1b 5b 41"},
      {"Shift+Up", 82, kShift, "1b 5b 31 3b 32 41"},
      {"Ctrl+Right", 79, kCtrl, "1b 5b 31 3b 35 43"},
      {"Shift+Home", 74, kShift, "1b 5b 31 3b 32 48"},
      {"Ctrl+End", 77, kCtrl, "1b 5b 31 3b 35 46"},
      {"Shift+PgUp", 75, kShift, "1b 5b 35 3b 32 7e"},
      {"Ctrl+PgDn", 78, kCtrl, "1b 5b 36 3b 35 7e"},
      {"Shift+Insert", 73, kShift, "1b 5b 32 3b 32 7e"},
      {"Ctrl+Delete", 76, kCtrl, "1b 5b 33 3b 35 7e"},
      {"Shift+F1", 58, kShift, "1b 5b 31 3b 32 50"},
      {"Ctrl+F5", 62, kCtrl, "1b 5b 31 35 3b 35 7e"},
      {"keypad 5, Num Lock off", 93, 0, "1b 5b 45"},
      {"keypad 8, Num Lock off", 96, 0, "1b 5b 41"},
      {"keypad 5, Num Lock on", 93, kNum, "35"},
      {"keypad 5, Num Lock on, Shift", 93, kNum | kShift, "1b 5b 45"},
      {"keypad /", 84, 0, "2f"},
  };
  // After the program asks for the cursor keys' application mode.
  const Case application[] = {
      {"Up", 82, 0, "1b 4f 41"},
      {"keypad 5, Num Lock off", 93, 0, "1b 4f 45"},
      {"Shift+Up", 82, kShift, "1b 5b 31 3b 32 41"},
  };
  // The reader writes the bytes of each key, up to a q, as one line of keys.txt.
  Program("raw.exe",
          "stty raw -echo\n[ \"$1\" = app ] && printf '\\033[?1h'\nprintf 'ready\\r\\n'\nn=0\n"
          "while [ $n -lt $2 ]; do\n  got=''\n  while :; do\n"
          "    c=$(dd bs=1 count=1 2>/dev/null | od -An -tx1 | tr -d ' \\n')\n"
          "    [ \"$c\" = 71 ] && break\n    got=\"$got $c\"\n  done\n"
          "  echo \"${got# }\" >> keys.txt\n  n=$((n + 1))\ndone\nstty sane\n");
  auto check = [&](const char* mode, const Case* begin, const Case* end) {
    SCOPED_TRACE(mode);
    dir.Write("keys.txt", "");
    plat::headless::WaitForText("ready");
    for (const Case* c = begin; c != end; ++c) {
      plat::winkeys::Modifiers m;
      m.shift = (c->mods & kShift) != 0;
      m.ctrl = (c->mods & kCtrl) != 0;
      m.alt = (c->mods & kAlt) != 0;
      m.numLock = (c->mods & kNum) != 0;
      plat::text::TermKey key{};
      EXPECT_TRUE(plat::winkeys::TermKeyDown(c->scancode, m, 0, key)) << c->key;
      plat::headless::KeyOnTextScreen(key);
      plat::headless::TypeOnTextScreen("q");
    }
    Run("raw", std::string(mode) + " " + std::to_string(end - begin));
    std::vector<std::string> lines;
    std::string all = dir.Read("keys.txt");
    for (std::size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
      lines.push_back(all.substr(at, nl - at));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(end - begin)) << all;
    for (const Case* c = begin; c != end; ++c) EXPECT_EQ(lines[static_cast<std::size_t>(c - begin)], c->bytes) << c->key;
  };
  check("normal", std::begin(plain), std::end(plain));
  check("app", std::begin(application), std::end(application));
  // Printable keys without Ctrl or Alt come as typed text in the user's layout.
  plat::winkeys::Modifiers shift;
  shift.shift = true;
  plat::text::TermKey key{};
  EXPECT_FALSE(plat::winkeys::TermKeyDown(55, shift, 0, key));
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

// True while the process lives (a zombie waiting to be reaped counts as gone).
bool Lives(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const auto close = stat.rfind(')');
  return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

TEST_F(TextScreen, ClosingTheWindowEndsEveryProcessOfTheProgramsSession) {
  // The program itself, and a job of its own process group that ignores the
  // hang-up, as a job started at the DOS prompt is.
  Program("voruvov.exe",
          "echo $$ > pid\nset -m\nsh -c 'trap \"\" HUP; echo $$ > job; exec sleep 100' &\n"
          "while [ ! -s job ]; do sleep 0.1; done\necho running\nwhile :; do sleep 1; done\n");
  dktest::Key('l');
  plat::headless::WaitForText("running");
  plat::headless::CloseWhileOnTextScreen();
  const auto start = std::chrono::steady_clock::now();
  shell::MainLoop();  // back on the main screen, the close is Esc there too
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  EXPECT_TRUE(plat::QuitRequested());
  for (const char* file : {"pid", "job"}) {
    const int pid = std::stoi(dir.Read(file));
    for (int i = 0; i < 50 && Lives(pid); ++i) usleep(20000);  // the reaper may be slow
    EXPECT_FALSE(Lives(pid)) << file;
  }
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
  // Without mem.exe the report waits on a blank text screen, not over what
  // the program before it left there.
  plat::headless::Reset();
  fs::remove(dir.path() + "/mem.exe");
  Program("voruvov.exe", "echo LEFT BEHIND\n");
  dktest::Key('l');
  dktest::Key('x');
  dktest::Key(27);
  shell::MainLoop();
  EXPECT_FALSE(plat::text::Shows("LEFT BEHIND"));
  EXPECT_EQ(plat::headless::Pending(), 0u);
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
                              std::string(DK_BUILD_DIR) + "/dkward </dev/null 2>&1";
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
