// Command lines: the option table, and every program as started from a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/core/cmdline.h"

namespace fs = std::filesystem;

namespace {

// A short letter of 0 means the option has only its long form, and a null argument name means it
// takes no value. The final 1 is the number of plain arguments allowed, so in "a b" the b is
// refused.
const plat::CmdUsage kUsage = {
    "tool", "[OPTION]... [FILE]", "Does a thing.",
    {{"clear", 0, nullptr, "clear it"}, {"data-dir", 'd', "DIR", "work in DIR"}}, 1};

// The words are taken by value because argv needs writable pointers into them. The program name
// goes in before the pointers are collected, since a later insert could move the strings and leave
// the pointers dangling. The closing null is not counted in argc.
plat::CmdLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "/usr/bin/tool");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return plat::ParseCommandLine(static_cast<int>(words.size()), argv.data(), kUsage);
}

// An exit code of -1 means the command line is accepted and the program should go on; 2 means a
// mistake. Parsing stops at the first mistake, so a later --help does not turn it into a help
// request.
TEST(CommandLine, OptionsArgumentsAndMistakes) {
  struct Case {
    std::vector<std::string> words;
    int exitCode;
    const char* err;  // the start of the first line of the message
  } cases[] = {
      {{}, -1, ""},
      {{"--clear", "-d", "x", "file"}, -1, ""},
      {{"file", "--data-dir=y"}, -1, ""},
      {{"--frobnicate"}, 2, "tool: unknown option '--frobnicate'\n"},
      {{"-q"}, 2, "tool: unknown option '-q'\n"},
      {{"--data-dir"}, 2, "tool: option '--data-dir' needs an argument\n"},
      {{"-d"}, 2, "tool: option '-d' needs an argument\n"},
      {{"--clear=yes"}, 2, "tool: option '--clear' takes no argument\n"},
      {{"a", "b"}, 2, "tool: unexpected argument 'b'\n"},
      {{"--clear", "--bad", "--help"}, 2, "tool: unknown option '--bad'\n"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& w : c.words) joined += w + " ";
    SCOPED_TRACE(joined);
    const plat::CmdLine line = Parse(c.words);
    EXPECT_EQ(line.exitCode, c.exitCode);
    // Without a newline, find gives npos and npos + 1 wraps to 0, so the piece compared is empty.
    // That fits the accepted lines, while a mistake whose message lacks its newline fails.
    EXPECT_EQ(line.err.substr(0, line.err.find('\n') + 1), c.err);
    EXPECT_TRUE(line.out.empty());
    if (c.exitCode == 2) {
      EXPECT_NE(line.err.find("Try 'tool --help'"), std::string::npos);
    }
  }

  // The short and long spellings fill the same option, which is looked up by its long name.
  const plat::CmdLine line = Parse({"-d", "one", "--clear", "--data-dir", "two", "file"});
  EXPECT_TRUE(line.Has("clear"));
  EXPECT_EQ(line.Value("data-dir"), "two");  // the last one counts
  EXPECT_FALSE(line.Has("help"));
  EXPECT_EQ(line.args, std::vector<std::string>{"file"});
}

TEST(CommandLine, HelpAndVersionDoNothingElse) {
  // --help ends the parsing, so the unknown option after it is not reported, and the --clear
  // before it is dropped from the given options too.
  const plat::CmdLine help = Parse({"--clear", "--help", "--frobnicate"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(help.out.rfind("Usage: tool [OPTION]... [FILE]\nDoes a thing.\n", 0), 0u) << help.out;
  for (const char* row : {"      --clear         clear it\n", "  -d, --data-dir=DIR  work in DIR\n",
                          "  -h, --help          show this help and exit\n"})
    EXPECT_NE(help.out.find(row), std::string::npos) << row << help.out;
  EXPECT_TRUE(help.given.empty() && help.err.empty());
  const plat::CmdLine version = Parse({"-V"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Deskward Plus 1.6\n");
}

struct Result {
  int code;
  std::string out, err;
};

// Runs a shell command with standard output and standard error kept apart.
Result RunCommand(const std::string& command, const std::string& errFile) {
  // The code stays -1 when the shell cannot be started, and is set to -1 again below when the
  // command did not exit normally, so it never looks like a real exit code.
  Result r{-1, {}, {}};
  // A pipe from popen carries only standard output, so standard error goes through a file. In a
  // line such as "cd X && program" the redirections apply to the program alone. The empty input
  // keeps a program from waiting for the terminal.
  FILE* p = popen((command + " 2>" + errFile + " </dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) r.out += buf;
  // Closing waits for the command to end, so its error file is complete when it is opened below.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* e = std::fopen(errFile.c_str(), "r");
  if (e != nullptr) {
    while (std::fgets(buf, sizeof buf, e) != nullptr) r.err += buf;
    std::fclose(e);
  }
  // Removed so that it is not taken for something the program left behind.
  fs::remove(errFile);
  return r;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// Covers both ways a start can end early, an answer (0) and a mistake (2). Answers must leave
// standard error empty, and mistakes standard output. The directory is checked after each program,
// so the trace names the one that wrote to it.
TEST(CommandLine, EveryProgramAnswersWithoutTouchingTheDataDirectory) {
  dktest::ScratchDir dir;
  const std::string errFile = dir.path() + ".err";  // beside the directory, and as unique
  for (const char* program : {"dkward", "dkmake", "dkpasswd"}) {
    SCOPED_TRACE(program);
    const std::string path = std::string(DK_BUILD_DIR) + "/" + program;
    Result help = RunCommand(path + " --help", errFile);
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program + " ", 0), 0u) << help.out;
    Result version = RunCommand(path + " --version", errFile);
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Deskward Plus 1.6\n");
    Result unknown = RunCommand(path + " --bogus", errFile);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown option '--bogus'"), std::string::npos) << unknown.err;
    Result extra = RunCommand(path + " stray", errFile);
    EXPECT_EQ(extra.code, 2);
    EXPECT_NE(extra.err.find("unexpected argument 'stray'"), std::string::npos) << extra.err;
    EXPECT_TRUE(help.err.empty() && version.err.empty() && unknown.out.empty());
    EXPECT_TRUE(Entries(dir.path()).empty());
  }
}

TEST(CommandLine, DataDirIsMadeAndWorkedIn) {
  dktest::ScratchDir dir;
  const std::string errFile = dir.path() + "/err";
  // Neither a nor b exists yet, so the program has to make both levels.
  const std::string target = dir.path() + "/a/b";
  // No display: the data files are made before the window fails to open.
  Result r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + std::string(DK_BUILD_DIR) +
                     "/dkward --data-dir " + target, errFile);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(fs::exists(target + "/DKWARD.cfg"));
  EXPECT_FALSE(dir.Exists("DKWARD.cfg"));

  // The assignment before the command sets the variable for that one run only.
  Result home = RunCommand("DKWARD_HOME=" + dir.path() + "/home " + std::string(DK_BUILD_DIR) + "/dkmake --home", errFile);
  EXPECT_EQ(home.code, 0) << home.err;
  EXPECT_TRUE(fs::exists(dir.path() + "/home/DKWARD.cfg"));

  // A plain file stands where a directory is needed, so plain/sub cannot be made whatever the
  // user's rights are.
  dir.Write("plain", "x");
  Result blocked = RunCommand(std::string(DK_BUILD_DIR) + "/dkmake -d " + dir.path() + "/plain/sub", errFile);
  EXPECT_EQ(blocked.code, 1);
  EXPECT_NE(blocked.err.find("dkmake: cannot work in '"), std::string::npos) << blocked.err;
}

TEST(CommandLine, ABareStartWithoutDataWorksInTheHomeDataDirectory) {
  dktest::ScratchDir dir;
  const std::string errFile = dir.path() + "/err";
  fs::create_directories(dir.path() + "/empty");
  fs::create_directories(dir.path() + "/mine");
  // The file is empty and spelled in mixed case, yet its presence alone must make the directory
  // count as one with data.
  dir.Write("mine/hnote.DAT", "");  // one data file, in another spelling
  const std::string start = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DKWARD_HOME=" + dir.path() +
                            "/home " + std::string(DK_BUILD_DIR) + "/dkward";
  // Nothing here: the data goes where the menu's command keeps it, and it says so.
  Result r = RunCommand("cd " + dir.path() + "/empty && " + start, errFile);
  EXPECT_EQ(r.code, 1);  // no display
  EXPECT_TRUE(fs::exists(dir.path() + "/home/DKWARD.cfg"));
  EXPECT_TRUE(Entries(dir.path() + "/empty").empty());
  EXPECT_EQ(r.err.rfind("dkward: no data files in " + dir.path() + "/empty; working in " + dir.path() + "/home", 0),
            0u) << r.err;
  // A directory with data, and one named, are worked in.
  for (const char* how : {"mine && ", "empty && "}) {
    SCOPED_TRACE(how);
    // The empty directory is worked in only because it is named with --data-dir; the other one
    // needs no option, as it holds a data file.
    const std::string option = std::string(how) == "empty && " ? " --data-dir ." : "";
    // The first run made this directory, so it has to go before each pass or the check that it
    // does not exist would fail.
    fs::remove_all(dir.path() + "/home");
    r = RunCommand("cd " + dir.path() + "/" + how + start + option, errFile);
    EXPECT_FALSE(fs::exists(dir.path() + "/home"));
    EXPECT_EQ(r.err.find("no data files"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::exists(dir.path() + "/mine/DKWARD.cfg"));
  EXPECT_TRUE(fs::exists(dir.path() + "/empty/DKWARD.cfg"));
}

}  // namespace
