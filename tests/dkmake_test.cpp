#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "dkmake/dkmake.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

struct Made {
  const char* name;
  std::size_t size;
};
const Made kFiles[] = {
    {"Hnote.dat", 1582},        {"HFACTS.DAT", 16 * 1582}, {"DKWARD.cfg", 57},
    {"HBPHONE.dat", 1196},      {"JOURNAL.inf", 2 * 1582}, {"INFO.inf", 2 * 1582},
    {"HPHNOTE.DAT", 1582},      {"HAPPOINT.dat", 2 * 1582}, {"HREMIND.DAT", 25312},
    {"HDAILY.dat", 2916},       {"TODO.LST", 16 * 1582},
};

const std::string kAt = "\x1b[10;30H";
// The messages as plain lines, when standard output is a file or a pipe.
const std::string kOne = " CREATING DATABASE \n", kMany = " CREATING DATABASES \n";

// Runs the creator with standard output captured in a file; returns what it printed.
std::string RunCaptured(int& result) {
  testing::internal::CaptureStdout();
  result = dkmake::RunDkmake();
  return testing::internal::GetCapturedStdout();
}

// Runs the creator with standard output on a terminal (a raw pseudo-terminal,
// so the bytes arrive as written); returns what it printed.
std::string RunOnTerminal(int& result) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  std::fflush(stdout);
  const int saved = dup(1);
  dup2(slave, 1);
  result = dkmake::RunDkmake();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(slave);
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string shown;
  char buf[256];
  ssize_t n;
  while ((n = read(master, buf, sizeof buf)) > 0) shown.append(buf, static_cast<std::size_t>(n));
  close(master);
  return shown;
}

class Dkmake : public dktest::AppTest {};

TEST_F(Dkmake, EmptyDirectoryGetsEveryFile) {
  int result = -1;
  const std::string shown = RunOnTerminal(result);
  EXPECT_EQ(result, 0);
  // The messages of steps 2, 4, 7, 9 and 11, each over the one before, and a
  // line end after the last.
  EXPECT_EQ(shown, kAt + " CREATING DATABASES " + kAt + " CREATING DATABASE " + kAt + " CREATING DATABASE " +
                       kAt + " CREATING DATABASES " + kAt + " CREATING DATABASES \r\n");

  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, std::size(kFiles));
  for (const Made& f : kFiles) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(dir.Exists(f.name));
    const std::string bytes = dir.Read(f.name);
    EXPECT_EQ(bytes.size(), f.size);
    if (std::string(f.name) == "DKWARD.cfg") {
      EXPECT_EQ(bytes, "1\r\n0\r\n\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17\r\n");
    } else if (std::string(f.name) == "HDAILY.dat") {
      std::string record(1458, '\0');
      record.replace(0, 4, "\x03XXX");
      EXPECT_EQ(bytes, record + record);
    } else {
      EXPECT_EQ(bytes, std::string(f.size, '\0'));
    }
  }
}

TEST_F(Dkmake, FullDirectoryIsLeftAlone) {
  int result = -1;
  RunCaptured(result);
  // Mark every file so that any rewrite would show.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(48);
  std::vector<std::string> before;
  for (const Made& f : kFiles) {
    dir.Write(f.name, std::string("kept ") + f.name);
    fs::last_write_time(fs::path(dir.path()) / f.name, past);
  }
  EXPECT_EQ(RunCaptured(result), "");
  EXPECT_EQ(result, 0);
  for (const Made& f : kFiles) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(dir.Read(f.name), std::string("kept ") + f.name);
    EXPECT_EQ(fs::last_write_time(fs::path(dir.path()) / f.name), past);
  }
}

TEST_F(Dkmake, OnlyTheMissingFileIsMade) {
  int result = -1;
  RunCaptured(result);
  dir.Write("HREMIND.DAT", "my reminders");
  fs::remove(fs::path(dir.path()) / "HBPHONE.dat");
  EXPECT_EQ(RunCaptured(result), kOne);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.Read("HBPHONE.dat"), std::string(1196, '\0'));
  EXPECT_EQ(dir.Read("HREMIND.DAT"), "my reminders");
}

TEST_F(Dkmake, ExistingEntriesOfAnyCaseOrKindCount) {
  // Another spelling, a file nobody may open, a read-only file, a directory
  // and a dangling link: all of them exist and none may be touched.
  const fs::path d = dir.path();
  dir.Write("hbphone.DAT", "cards");
  fs::permissions(d / "hbphone.DAT", fs::perms::none);
  dir.Write("dkward.cfg", "5\r\n");
  fs::permissions(d / "dkward.cfg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(d / "TODO.LST");
  fs::create_symlink(d / "nowhere", d / "Hnote.dat");
  int result = -1;
  const std::string shown = RunCaptured(result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, kMany + kOne + kMany);
  EXPECT_FALSE(dir.Exists("HBPHONE.dat"));
  EXPECT_FALSE(dir.Exists("DKWARD.cfg"));
  EXPECT_EQ(fs::status(d / "hbphone.DAT").permissions() & fs::perms::all, fs::perms::none);
  fs::permissions(d / "hbphone.DAT", fs::perms::owner_read);  // read back by any user, not only root
  EXPECT_EQ(dir.Read("hbphone.DAT"), "cards");
  EXPECT_EQ(dir.Read("dkward.cfg"), "5\r\n");
  EXPECT_TRUE(fs::is_directory(d / "TODO.LST"));
  EXPECT_TRUE(fs::is_symlink(d / "Hnote.dat"));
  EXPECT_FALSE(fs::exists(d / "nowhere"));
  EXPECT_EQ(dir.Read("HREMIND.DAT").size(), 25312u);
}

TEST_F(Dkmake, AFileThatCannotBeMadeEndsTheRun) {
  // A current directory that has been removed: nothing can be created in it.
  const fs::path gone = fs::path(dir.path()) / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = dktest::ExitCodeOf([] { dkmake::RunDkmake(); });
  const std::string shown = testing::internal::GetCapturedStdout();
  const std::string report = testing::internal::GetCapturedStderr();
  fs::current_path(dir.path());
  EXPECT_EQ(code, 2);
  EXPECT_EQ(dktest::WithoutRescueLine(report), "Runtime error 2 at Hnote.dat.\n");
  EXPECT_EQ(shown, "");  // step 1 has no message, and the later steps never ran
}

TEST_F(Dkmake, AFileThatCannotBeWrittenWholeIsRemoved) {
  // Files may grow to 2000 bytes only: HFACTS.DAT (25312) cannot be written.
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = dktest::ExitCodeOf([] { dkmake::RunDkmake(); });
  testing::internal::GetCapturedStdout();
  const std::string report = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(dktest::WithoutRescueLine(report), "Runtime error 101 at HFACTS.DAT.\n");
  EXPECT_EQ(dir.Read("Hnote.dat"), std::string(1582, '\0'));
  EXPECT_FALSE(dir.Exists("HFACTS.DAT"));  // no short file that a later run would keep
  EXPECT_FALSE(dir.Exists("DKWARD.cfg"));
  int result = -1;
  RunCaptured(result);  // the next run makes it whole
  EXPECT_EQ(dir.Read("HFACTS.DAT").size(), 25312u);
}

}  // namespace
