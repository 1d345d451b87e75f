// Program search and start, the command interpreter, and the backup's copy
// commands, with little shell scripts that record which of them ran.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "envguard.h"
#include "harness.h"
#include "platform/core/clock.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "platform/run/exec.h"

namespace fs = std::filesystem;

namespace {

using dktest::EnvGuard;

// Global because the output hook is a plain function and can't reach the fixture's members. SetUp
// empties it, and a test that runs several commands clears it between them.
std::vector<std::string> said;
void Record(const std::string& line) { said.push_back(line); }

// Gives each test a scratch directory as its current one and a controlled environment, so the
// machine's own programs and settings have no say in the results.
class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    // Points to a file that does not exist, so no configuration of the user's takes part.
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    fs::create_directory(dir.path() + "/empty");
    // With an empty directory as PATH, a search can find just what the test has made. The scripts
    // get by with shell builtins such as echo for the same reason.
    env.Set("PATH", dir.path() + "/empty");
    env.Set("COMSPEC", std::nullopt);
    env.Set("SHELL", "/bin/sh");
    env.Set("DKWARD_PROGRAM_DIR", dir.path() + "/nothing-here");
    env.Set("DKWARD_DATE", std::nullopt);
    env.Set("DKWARD_DRIVE_A", std::nullopt);
    env.Set("DKWARD_DRIVE_C", std::nullopt);
    // Comes after the variables are set. Tests that change a drive variable later call it again;
    // those that change COMSPEC, SHELL or the program directory do without.
    plat::ReloadConfig();
    said.clear();
    // The earlier receiver is kept so that TearDown can put it back; otherwise later tests would
    // still write into this list.
    before = plat::SetCommandOutput(Record);
  }
  void TearDown() override {
    plat::SetCommandOutput(before);
    plat::ReloadConfig();
  }

  std::string Abs(const std::string& rel) const { return dir.path() + "/" + rel; }

  // A script that appends its name (relative to the scratch directory) and
  // its arguments to run.log.
  void Script(const std::string& rel, const std::string& body = {}) const {
    fs::create_directories(fs::path(Abs(rel)).parent_path());
    // An empty body means the default one, which logs the script's name with its arguments
    // directly after it. "bin/dkmake" run without any gives the line "bin/dkmake".
    dir.Write(rel, "#!/bin/sh\n" + (body.empty() ? "echo \"" + rel + "$*\" >> \"" + Abs("run.log") + "\"\n" : body));
    // Writing the file does not make it executable, and a search or start would then fail for that
    // reason instead of the one under test.
    chmod(Abs(rel).c_str(), 0755);
  }
  std::string Log() const { return dir.Read("run.log"); }

  dktest::ScratchDir dir;
  EnvGuard env;
  plat::CommandOutput before = nullptr;
};

struct SearchCase {
  const char* what;
  std::vector<std::string> files;  // scripts, relative to the scratch directory
  std::vector<std::string> dirs;   // made empty
  const char* path;                // PATH entries relative to the scratch dir, ':'-separated
  const char* name;                // "$" stands for the scratch directory
  // 0 means found and started, 2 that no such file was found, and 3 that a directory was missing.
  int result;
  const char* ran;                 // the script that ran, when result is 0
};

TEST_F(ExecTest, SearchOrderAndResults) {
  // Some cases belong in pairs. A missing directory in PATH gives 3 when it is the last entry but
  // 2 when an existing one follows, so the last directory searched decides. "ideabinxyz.exe" is
  // cut to eight letters and finds "ideabinx.exe".
  const SearchCase cases[] = {
      {"COM before EXE in one directory", {"menu.com", "menu.exe"}, {}, "", "menu", 0, "menu.com"},
      {"EXE before BAT", {"menu.exe", "menu.bat"}, {}, "", "menu", 0, "menu.exe"},
      {"current directory before PATH", {"menu.exe", "p1/menu.com"}, {}, "p1", "menu", 0, "menu.exe"},
      {"PATH in order", {"p1/menu.exe", "p2/menu.com"}, {}, "p1:p2", "menu", 0, "p1/menu.exe"},
      {"later PATH entry", {"p2/menu.com"}, {"p1"}, "p1:p2", "menu", 0, "p2/menu.com"},
      {"case does not matter", {"MENU.COM"}, {}, "", "menu", 0, "MENU.COM"},
      {"upper case name, lower case file", {"lists.exe"}, {}, "", "LISTS.EXE", 0, "lists.exe"},
      {"spaces are dropped", {"menu.com"}, {}, "", " me nu .com", 0, "menu.com"},
      {"extension given: only that one", {"menu.com", "menu.exe"}, {}, "", "menu.exe", 0, "menu.exe"},
      {"base name cut to 8", {"ideabinx.exe"}, {}, "", "ideabinxyz.exe", 0, "ideabinx.exe"},
      {"DOS directory searched alone", {"lists.exe", "tools/lists.exe"}, {}, "", "C:\\TOOLS\\LISTS.EXE", 0,
       "tools/lists.exe"},
      {"directory relative to the current one", {"tools/lists.exe"}, {}, "", "tools\\lists.exe", 0,
       "tools/lists.exe"},
      {"root of the current drive", {"lists.exe"}, {"tools"}, "", "\\LISTS.EXE", 0, "lists.exe"},
      {"Linux directory", {"lists.exe", "Tools/lists.exe"}, {}, "", "$/Tools/LISTS.EXE", 0, "Tools/lists.exe"},
      {"directory given, file elsewhere", {"lists.exe", "p1/lists.exe"}, {"tools"}, "p1", "C:\\TOOLS\\LISTS.EXE",
       2, nullptr},
      {"no such directory", {"lists.exe"}, {}, "", "C:\\NOWHERE\\LISTS.EXE", 3, nullptr},
      {"drive without a directory", {"lists.exe"}, {}, "", "A:\\LISTS.EXE", 3, nullptr},
      {"not found", {}, {"p1"}, "p1", "menu", 2, nullptr},
      {"last PATH entry missing", {}, {"p1"}, "p1:gone", "menu", 3, nullptr},
      {"missing entry, then an existing one", {}, {"p1"}, "gone:p1", "menu", 2, nullptr},
      {"empty name", {"menu.com"}, {}, "", "", 2, nullptr},
      {"only spaces", {"menu.com"}, {}, "", "   ", 2, nullptr},
      {"a plain Linux program is not widened", {"p1/logo", "menu"}, {}, "p1", "logo.exe", 2, nullptr},
      {"nor found without an extension", {"menu"}, {}, "", "menu", 2, nullptr},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    dktest::ScratchDir scratch;  // a fresh current directory per case
    // Drive C is the scratch directory, so "C:\TOOLS\LISTS.EXE" leads to the script
    // tools/lists.exe below it.
    env.Set("DKWARD_DRIVE_C", scratch.path());
    std::string path;
    // Turns "p1:gone" into two absolute entries. The colon added at the end flushes the last entry
    // too, which would otherwise be lost, and empty entries are passed over.
    for (std::string entry; const char ch : std::string(c.path) + ":") {
      if (ch != ':') {
        entry += ch;
      } else if (!entry.empty()) {
        path += (path.empty() ? "" : ":") + scratch.path() + "/" + entry;
        entry.clear();
      }
    }
    fs::create_directory(scratch.path() + "/empty");
    // Cases without PATH entries get the empty directory, not an empty variable, so that nothing
    // but the current directory can supply the program.
    env.Set("PATH", path.empty() ? scratch.path() + "/empty" : path);
    plat::ReloadConfig();
    for (const std::string& d : c.dirs) fs::create_directories(scratch.path() + "/" + d);
    for (const std::string& f : c.files) {
      const std::string full = scratch.path() + "/" + f;
      fs::create_directories(fs::path(full).parent_path());
      scratch.Write(f, "#!/bin/sh\necho \"" + f + "\" >> \"" + scratch.path() + "/run.log\"\n");
      chmod(full.c_str(), 0755);
    }
    std::string name = c.name;
    if (const auto at = name.find('$'); at != std::string::npos) name.replace(at, 1, scratch.path());

    // 99 is none of the expected results, so a search that forgets to set it is noticed.
    std::uint16_t found = 99;
    const std::string file = plat::FindProgram(name, found);
    EXPECT_EQ(found, c.result);
    // The start must report the same number as the search, for success and for failure.
    EXPECT_EQ(plat::RunProgram(name, ""), c.result);
    if (c.ran != nullptr) {
      EXPECT_EQ(file, scratch.path() + "/" + c.ran);
      // The log must hold exactly one line: the right script ran once, and no other candidate ran.
      EXPECT_EQ(scratch.Read("run.log"), std::string(c.ran) + "\n");
    } else {
      EXPECT_EQ(file, "");
      EXPECT_FALSE(scratch.Exists("run.log"));
    }
  }
}

TEST_F(ExecTest, TailIsSplitIntoWords) {
  // The quoted "$@" and the brackets show where each argument begins and ends. The trailing space
  // of the tail must not add an empty "[]".
  Script("ideabin.exe", "for a in \"$@\"; do echo \"[$a]\"; done >> \"" + Abs("run.log") + "\"\n");
  EXPECT_EQ(plat::RunProgram("ideabin.exe", "info.inf 4 "), 0);
  EXPECT_EQ(Log(), "[info.inf]\n[4]\n");
}

TEST_F(ExecTest, ExitCodeOfTheProgramIsNotReturned) {
  Script("fails.exe", "exit 7\n");
  // 0 says that the program was started; the script's own 7 is dropped.
  EXPECT_EQ(plat::RunProgram("fails.exe", ""), 0);
}

TEST_F(ExecTest, BatchFileRunsThroughTheInterpreter) {
  // Neither executable nor a script: the interpreter reads it.
  dir.Write("menu.bat", "echo \"bat $1 $2\" >> \"" + Abs("run.log") + "\"\n");
  // Logs the file it was given and then hands over to the real shell, so the log shows both that
  // this interpreter was used and that the batch file ran with its arguments.
  Script("myshell", "echo \"shell $1\" >> \"" + Abs("run.log") + "\"\nexec /bin/sh \"$@\"\n");

  env.Set("COMSPEC", Abs("myshell"));
  // The upper-case name without an extension finds menu.bat, and the doubled and trailing spaces
  // of the tail vanish.
  EXPECT_EQ(plat::RunProgram("MENU", "one  two "), 0);
  EXPECT_EQ(Log(), "shell " + Abs("menu.bat") + "\nbat one two\n");

  // Without COMSPEC the user's shell.
  dir.Write("run.log", "");
  env.Set("COMSPEC", std::nullopt);
  env.Set("SHELL", Abs("myshell"));
  EXPECT_EQ(plat::RunProgram("menu.bat", "x"), 0);
  // The space after x comes from the script's echo, where the second argument is empty.
  EXPECT_EQ(Log(), "shell " + Abs("menu.bat") + "\nbat x \n");

  // An interpreter that is not there.
  env.Set("COMSPEC", Abs("no-shell"));
  // SHELL still names a working interpreter, yet the result is 2: a COMSPEC that can't be started
  // is not replaced by it.
  EXPECT_EQ(plat::RunProgram("menu", ""), 2);
}

TEST_F(ExecTest, FilesThatCannotStartGiveTheirErrorNumber) {
  dir.Write("plain.exe", "#!/bin/sh\necho ran >> run.log\n");  // no exec bit
  // 5 stands for a file that was found but may not be executed, 11 for one that may be but has no
  // format that can be run.
  EXPECT_EQ(plat::RunProgram("plain.exe", ""), 5);
  dir.Write("junk.exe", "\x01\x02\x03 not a program\n");
  chmod(Abs("junk.exe").c_str(), 0755);
  EXPECT_EQ(plat::RunProgram("junk.exe", ""), 11);
  EXPECT_FALSE(dir.Exists("run.log"));
}

TEST_F(ExecTest, OwnProgramIsFoundBesideTheRunningOneFirst) {
  // The program directory is neither the current one nor in PATH, so what is found there can't
  // come from the ordinary search.
  env.Set("DKWARD_PROGRAM_DIR", Abs("bin"));
  Script("bin/dkmake");
  Script("dkmake.exe");
  Script("bin/ideabin");  // only dkmake is widened
  std::uint16_t r = 99;
  // The name loses its extension and its letter case to match the plain file. It is preferred
  // although dkmake.exe stands in the current directory.
  EXPECT_EQ(plat::FindProgram("Dkmake.exe", r), Abs("bin/dkmake"));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(plat::RunProgram("Dkmake.exe", ""), 0);
  EXPECT_EQ(plat::RunProgram("DKMAKE", ""), 0);
  EXPECT_EQ(Log(), "bin/dkmake\nbin/dkmake\n");
  // A script of that name lies in bin, but this widening does not apply to it, and the ordinary
  // search finds nothing.
  EXPECT_EQ(plat::RunProgram("ideabin.exe", ""), 2);
  // The installed copy's spelling, in any letter case.
  fs::remove(Abs("bin/dkmake"));
  Script("bin/DkMake.Exe");
  EXPECT_EQ(plat::FindProgram("Dkmake.exe", r), Abs("bin/DkMake.Exe"));
  // Not beside the program: the ordinary search.
  fs::remove(Abs("bin/DkMake.Exe"));
  EXPECT_EQ(plat::FindProgram("Dkmake.exe", r), Abs("dkmake.exe"));
}

TEST_F(ExecTest, MovedDateReachesTheChild) {
  // The shell prints "none" when the variable is not set at all, which is how the log tells an
  // unmoved date from a moved one.
  Script("date.exe", "echo \"${DKWARD_DATE-none}\" >> \"" + Abs("run.log") + "\"\n");
  EXPECT_EQ(plat::RunProgram("date.exe", ""), 0);
  ASSERT_TRUE(plat::SetDate(2001, 2, 3));
  EXPECT_EQ(plat::RunProgram("date.exe", ""), 0);
  // A command line goes through the interpreter instead of the program search, and the moved date
  // has to reach the child by that way too.
  EXPECT_EQ(plat::RunCommand("\"" + Abs("date.exe") + "\""), 0);
  ASSERT_TRUE(plat::SetDate(1994, 3, 9));  // the headless day: no offset
  EXPECT_EQ(plat::RunProgram("date.exe", ""), 0);
  EXPECT_EQ(Log(), "none\n2001-02-03\n2001-02-03\nnone\n");
}

TEST_F(ExecTest, CopyToDriveIsDoneNatively) {
  fs::create_directory(Abs("floppy"));
  env.Set("DKWARD_DRIVE_A", Abs("floppy"));
  plat::ReloadConfig();
  dir.Write("NOTES.DAT", "notes");
  dir.Write("todo.dat", "todo");
  dir.Write("todo.lst", "list");
  // Longer than the new text, so a copy that failed to shorten the old file would leave a tail
  // behind.
  dir.Write("floppy/notes.dat", "old notes, a longer text than the new one");
  // Fifty hours back, so a copy that kept the time can't be mistaken for one stamped at the moment
  // of copying.
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(50);
  fs::last_write_time(Abs("todo.dat"), stamp);

  EXPECT_EQ(plat::RunCommand("copy *.DAT a:\\"), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"NOTES.DAT", "todo.dat", "        2 file(s) copied"}));
  EXPECT_EQ(dir.Read("floppy/notes.dat"), "notes");  // the existing spelling is kept
  EXPECT_FALSE(dir.Exists("floppy/NOTES.DAT"));
  EXPECT_EQ(dir.Read("floppy/todo.dat"), "todo");
  EXPECT_EQ(fs::last_write_time(Abs("floppy/todo.dat")), stamp);
  EXPECT_FALSE(dir.Exists("floppy/todo.lst"));
  // Counts the entries of the directory: the replaced file and the new one, with nothing left over
  // from the copying.
  EXPECT_EQ(std::distance(fs::directory_iterator(Abs("floppy")), fs::directory_iterator()), 2);

  said.clear();
  EXPECT_EQ(plat::RunCommand("copy *.CFG a:\\"), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"File not found - *.CFG", "        0 file(s) copied"}));
}

TEST_F(ExecTest, CopyToDriveWithoutDirectoryIsNotReady) {
  dir.Write("NOTES.DAT", "notes");
  // The command still returns 0; the trouble shows just in the lines it prints. An unset drive and
  // one whose directory is gone must read the same.
  EXPECT_EQ(plat::RunCommand("copy *.DAT a:\\"), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"Not ready reading drive A", "        0 file(s) copied"}));

  said.clear();
  env.Set("DKWARD_DRIVE_A", Abs("removed"));  // configured, but not there
  plat::ReloadConfig();
  EXPECT_EQ(plat::RunCommand("copy *.DAT a:\\"), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"Not ready reading drive A", "        0 file(s) copied"}));
}

TEST_F(ExecTest, CopyOntoItselfIsRefused) {
  // Drive A is the current directory itself, so source and target are one file.
  env.Set("DKWARD_DRIVE_A", dir.path());
  plat::ReloadConfig();
  dir.Write("NOTES.DAT", "notes");
  EXPECT_EQ(plat::RunCommand("copy *.DAT a:\\"), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"NOTES.DAT", "File cannot be copied onto itself",
                                            "        0 file(s) copied"}));
  // The refusal has to come before the target is opened for writing, since that would empty the
  // source.
  EXPECT_EQ(dir.Read("NOTES.DAT"), "notes");
}

TEST_F(ExecTest, OtherCommandLinesAndThePromptUseTheInterpreter) {
  // Redirection is the shell's work, so the file proves that an interpreter ran the line. None of
  // it goes to the output receiver, which the list checks.
  EXPECT_EQ(plat::RunCommand("echo hello > out.txt"), 0);
  EXPECT_EQ(dir.Read("out.txt"), "hello\n");
  EXPECT_TRUE(said.empty());

  Script("myshell", "echo \"shell $#\" >> \"" + Abs("run.log") + "\"\n");
  env.Set("SHELL", Abs("myshell"));
  EXPECT_EQ(plat::CommandInterpreter(), Abs("myshell"));
  EXPECT_EQ(plat::RunShell(), 0);
  // The script logs the number of its arguments: the prompt starts the interpreter with none.
  EXPECT_EQ(Log(), "shell 0\n");
  env.Set("COMSPEC", Abs("no-shell"));
  // COMSPEC goes before SHELL here too. An interpreter that is not there gives 2, for the prompt
  // as for a command line.
  EXPECT_EQ(plat::RunShell(), 2);
  EXPECT_EQ(plat::RunCommand("true"), 2);
}

}  // namespace
