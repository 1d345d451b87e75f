// Data files against the host: one file for every spelling of a name, entries
// that are no regular file, links, and every write loop of the platform
// layer stopping at the first failure.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dkmake/dkmake.h"
#include "envguard.h"
#include "harness.h"
#include "platform/devices/printer.h"
#include "platform/host/faults.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "platform/host/settings.h"
#include "platform/run/exec.h"
#include "platform/window/screenshot_path.h"
#include "records/noterec.h"
#include "secret_answers.h"
#include "shell/passwd_tool.h"
#include "state/settings.h"
#include "ui/help.h"

namespace fs = std::filesystem;

namespace {

std::string NoteWithHeading(const std::string& heading) {
  notes::NoteRecord r{};
  notes::SetHeading(r, heading);
  std::string out(notes::kNoteRecordSize, '\0');
  notes::EncodeNote(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A test that would hang on a blocking open ends the run instead.
struct Deadline {
  Deadline() { alarm(30); }
  ~Deadline() { alarm(0); }
};

int Passwd(std::vector<std::string> script, std::string* err = nullptr) {
  dktest::secretAnswers = std::move(script);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = shell::RunPasswdTool(false, dktest::ScriptedSecret);
  testing::internal::GetCapturedStdout();
  const std::string e = testing::internal::GetCapturedStderr();
  if (err != nullptr) *err = e;
  return code;
}

const std::string kConfig = "1\r\n0\r\n\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17\r\n";

class Files : public dktest::AppTest {
 protected:
  void TearDown() override {
    plat::faults::Clear();
    notes::CloseNoteFile();
    plat::IoResult();
    plat::ReloadConfig();
    AppTest::TearDown();
  }
  std::string Abs(const std::string& rel) const { return dir.path() + "/" + rel; }
  dktest::EnvGuard env;
};

TEST_F(Files, EverySpellingOfANameReachesTheSameFile) {
  dir.Write("HAPPOINT.dat", NoteWithHeading("lower"));
  dir.Write("happoint.dat", NoteWithHeading("all lower"));
  dir.Write("HAPPOINT.DAT", NoteWithHeading("upper"));
  for (const char* spelling : {"HAPPOINT.DAT", "HAPPOINT.dat", "happoint.dat", "Happoint.Dat"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(plat::ResolveName(spelling), "HAPPOINT.DAT");
    EXPECT_EQ(plat::FindEntryAnyCase(spelling), "HAPPOINT.DAT");
    notes::OpenNoteFile(spelling);
    notes::ReadNote(0);
    EXPECT_EQ(plat::IoResult(), 0);
    EXPECT_EQ(notes::Heading(notes::noteRecord), "upper");
    notes::CloseNoteFile();
  }

  // The configuration: the program and the password tool read and write one file.
  dir.Write("dkward.cfg", "9\r\n");
  dir.Write("DKWARD.cfg", kConfig);
  state::Settings.serialPort = 0;
  state::LoadSettings();
  EXPECT_EQ(state::Settings.serialPort, 1);
  EXPECT_EQ(Passwd({"alpha", "alpha"}), 0);
  EXPECT_EQ(dir.Read("dkward.cfg"), "9\r\n");
  EXPECT_NE(dir.Read("DKWARD.cfg"), kConfig);

  // The data-file creator sees the files that are there, in any spelling.
  const std::vector<std::string> before = Entries(dir.path());
  testing::internal::CaptureStdout();
  dkmake::RunDkmake();
  testing::internal::GetCapturedStdout();
  for (const std::string& name : Entries(dir.path())) {
    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
    EXPECT_NE(plat::ResolveName(name), "HAPPOINT.DAT") << name;
    EXPECT_NE(plat::ResolveName(name), "DKWARD.cfg") << name;
  }
}

TEST_F(Files, EntriesThatAreNoRegularFileAreRefusedWithoutWaiting) {
  const Deadline deadline;
  ASSERT_EQ(mkfifo("HNOTE.DAT", 0644), 0);
  ASSERT_EQ(mkfifo("DKWARD.cfg", 0644), 0);
  ASSERT_EQ(mkfifo("HELP.DAT", 0644), 0);
  ASSERT_EQ(mkfifo("platform.conf", 0644), 0);
  fs::create_directory(Abs("HREMIND.DAT"));

  for (const char* name : {"HNOTE.DAT", "HREMIND.DAT"}) {
    SCOPED_TRACE(name);
    notes::OpenNoteFile(name);
    EXPECT_EQ(plat::IoResult(), plat::kErrAccessDenied);
    notes::ReadNote(0);
    EXPECT_EQ(plat::IoResult(), plat::kErrFileNotOpen);
  }
  fs::create_symlink("/dev/zero", Abs("HFACTS.DAT"));
  notes::OpenNoteFile("HFACTS.DAT");
  EXPECT_EQ(plat::IoResult(), plat::kErrAccessDenied);

  state::Settings.serialPort = 7;
  state::LoadSettings();  // as if there were no file: the values stay
  EXPECT_EQ(state::Settings.serialPort, 7);

  std::string err;
  EXPECT_EQ(Passwd({"alpha", "alpha"}, &err), 1);
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;

  // The help pages come from the program's copy instead.
  fs::create_directory(Abs("prog"));
  dir.Write("prog/HELP.DAT", "$1\r\nFROM THE PROGRAM$");
  env.Set("DKWARD_PROGRAM_DIR", Abs("prog"));
  env.Set("DKWARD_DATA_DIR", Abs("prog"));
  std::memset(ui::helpText, 0, sizeof ui::helpText);
  ui::LoadHelp();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ui::helpText), 21), "$1\r\nFROM THE PROGRAM$");

  env.Set("DKWARD_PLATFORM_CONF", Abs("platform.conf"));
  env.Set("DKWARD_LPT1", std::nullopt);
  plat::ReloadConfig();
  EXPECT_EQ(plat::Config().lpt1, "command:lp");
}

TEST_F(Files, DataFilesFollowTheLinksUsersMake) {
  fs::create_directory(Abs("elsewhere"));
  dir.Write("elsewhere/notes.dat", NoteWithHeading("old"));
  fs::create_symlink(Abs("elsewhere/notes.dat"), Abs("HNOTE.DAT"));
  notes::noteRecord = notes::NoteRecord{};
  notes::SetHeading(notes::noteRecord, "new");
  notes::OpenNoteFile("Hnote.dat");
  notes::WriteNote(0);
  notes::CloseNoteFile();
  EXPECT_EQ(dir.Read("elsewhere/notes.dat"), NoteWithHeading("new"));

  // The password tool replaces the file the link names and keeps the link.
  dir.Write("elsewhere/dkward.cfg", kConfig);
  fs::create_symlink(Abs("elsewhere/dkward.cfg"), Abs("DKWARD.cfg"));
  EXPECT_EQ(Passwd({"alpha", "alpha"}), 0);
  EXPECT_TRUE(fs::is_symlink(Abs("DKWARD.cfg")));
  EXPECT_NE(dir.Read("elsewhere/dkward.cfg"), kConfig);
}

TEST_F(Files, NewFilesOfOurOwnNeverGoThroughALink) {
  env.Set("HOME", dir.path());
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mday = 1;
  fs::create_directory(Abs("outside"));
  fs::create_symlink(Abs("outside/planted.png"), Abs(plat::ScreenshotName(when, 1)));  // dangling
  dir.Write("outside/kept.png", "kept");
  fs::create_symlink(Abs("outside/kept.png"), Abs(plat::ScreenshotName(when, 2)));
  std::string name;
  const int fd = plat::NewScreenshotFile(when, name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(name, plat::ScreenshotName(when, 3));
  EXPECT_FALSE(fs::is_symlink(Abs(name)));
  EXPECT_EQ(Entries(Abs("outside")), std::vector<std::string>{"kept.png"});
  EXPECT_EQ(dir.Read("outside/kept.png"), "kept");

  // The data-file creator makes its files the same way.
  fs::create_symlink(Abs("outside/planted.dat"), Abs("HNOTE.DAT"));
  EXPECT_EQ(plat::CreateNewFile("HNOTE.DAT", "x"), plat::kCreateExists);
  EXPECT_EQ(Entries(Abs("outside")), std::vector<std::string>{"kept.png"});
}

TEST_F(Files, TheBackupKeepsTheOwnerOnlyMode) {
  fs::create_directory(Abs("floppy"));
  env.Set("DKWARD_PLATFORM_CONF", Abs("none.conf"));
  env.Set("DKWARD_DRIVE_A", Abs("floppy"));
  plat::ReloadConfig();
  dir.Write("DKWARD.cfg", kConfig);
  chmod("DKWARD.cfg", 0600);
  const plat::CommandOutput before = plat::SetCommandOutput([](const std::string&) {});
  EXPECT_EQ(plat::RunCommand("copy *.CFG a:\\"), 0);
  plat::SetCommandOutput(before);
  struct stat st {};
  ASSERT_EQ(stat(Abs("floppy/DKWARD.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Each loop that writes a buffer whole ends at an injected failure with the
// failure reported, and leaves no torn file behind.
TEST_F(Files, EveryWriteLoopStopsAtTheFirstFailure) {
  const Deadline deadline;
  // A record write: the run-time error report, the record as it was.
  dir.Write("HNOTE.DAT", NoteWithHeading("old"));
  notes::OpenNoteFile("HNOTE.DAT");
  notes::SetHeading(notes::noteRecord, "new");
  plat::faults::FailOperation(1, ENOSPC);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(0); }), 101);
  EXPECT_EQ(dktest::WithoutRescueLine(testing::internal::GetCapturedStderr()), "Runtime error 101 at WriteNote.\n");
  EXPECT_EQ(dir.Read("HNOTE.DAT"), NoteWithHeading("old"));
  notes::CloseNoteFile();

  // A new file: the creator's report, and no part of the file.
  plat::faults::FailOperation(2, EIO);
  EXPECT_EQ(plat::CreateNewFile("NEW.DAT", std::string(5000, 'n')), plat::kErrDiskWrite);
  EXPECT_FALSE(dir.Exists("NEW.DAT"));

  // A replaced file: the old one unchanged and no temporary left.
  dir.Write("DKWARD.cfg", kConfig);
  plat::faults::FailOperation(2, ENOSPC);
  EXPECT_EQ(plat::ReplaceFile("DKWARD.cfg", "replaced"), plat::kErrDiskWrite);
  EXPECT_EQ(dir.Read("DKWARD.cfg"), kConfig);

  // A print job to a file: not delivered.
  env.Set("DKWARD_PLATFORM_CONF", Abs("none.conf"));
  env.Set("DKWARD_LPT1", "file:" + Abs("lpt1.txt"));
  plat::ReloadConfig();
  plat::faults::FailOperation(1, ENOSPC);
  EXPECT_FALSE(plat::PrintJob("job\r\n"));

  // The backup's copy: the message, the earlier copy unchanged.
  fs::create_directory(Abs("floppy"));
  dir.Write("floppy/HNOTE.DAT", "earlier");
  env.Set("DKWARD_DRIVE_A", Abs("floppy"));
  plat::ReloadConfig();
  std::vector<std::string> said;
  static std::vector<std::string>* sink = nullptr;
  sink = &said;
  const plat::CommandOutput before = plat::SetCommandOutput([](const std::string& l) { sink->push_back(l); });
  plat::faults::FailOperation(1, ENOSPC);
  EXPECT_EQ(plat::RunCommand("copy HNOTE.DAT a:\\"), 0);
  plat::SetCommandOutput(before);
  EXPECT_EQ(said, (std::vector<std::string>{"HNOTE.DAT", "Insufficient disk space", "        0 file(s) copied"}));
  EXPECT_EQ(dir.Read("floppy/HNOTE.DAT"), "earlier");
  EXPECT_EQ(Entries(Abs("floppy")), std::vector<std::string>{"HNOTE.DAT"});
  // Besides the printer's output file, no temporary is left anywhere.
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DKWARD.cfg", "HNOTE.DAT", "floppy", "lpt1.txt"}));
}

}  // namespace
