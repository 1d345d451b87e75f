// The real program among hostile entries in its data directory: links in
// place of data files, entries that are no regular file, files the user may
// not read or write, and names in several letter cases. Nothing hangs, no
// file appears outside the data directory through a link the program did not
// make, and each case ends as a user would expect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "crash_run.h"
#include "crash_scenarios.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

using namespace dktest::crash;

const Scenario& Session(const std::string& name) {
  for (const Scenario& s : Scenarios())
    if (s.name == name) return s;
  ADD_FAILURE() << "no session " << name;
  return Scenarios()[0];
}

// The sessions that work on the data files there are (all but the
// creator's and the backup's, which have tests of their own here).
std::vector<const Scenario*> ProgramSessions() {
  std::vector<const Scenario*> all;
  for (const Scenario& s : Scenarios())
    if (s.program != "dkmake" && s.name != "backup") all.push_back(&s);
  return all;
}

// An ending the program may choose: its own end, or the run-time error
// report (the password and exchange tools: prompts and their own messages).
testing::AssertionResult EndedCleanly(const Outcome& o) {
  if (o.timedOut) return testing::AssertionFailure() << "hung";
  if (o.code < 0) return testing::AssertionFailure() << "ended by a signal";
  static const std::regex said(
      "(New password: Repeat it: )?(Runtime error [0-9]+ at [A-Za-z.]+\\.\n|(dkpasswd|dkical|dkward): [^\n]+\n)*");
  if (!std::regex_match(o.err, said)) return testing::AssertionFailure() << "said: " << o.err;
  return testing::AssertionSuccess();
}

class Hostile : public ::testing::Test {
 protected:
  Outcome Play(const Scenario& s, const std::string& where, bool asNobody = false) {
    Launch run = LaunchIn(s, where);
    if (asNobody) run.program = bin + "/" + s.program;
    run.asNobody = asNobody;
    run.timeoutMs = 10000;
    return Start(run);
  }
  void SetUp() override {
    fs::create_directories(data);
    fs::create_directories(outside);
  }
  dktest::ScratchDir scratch;
  const std::string data = scratch.path() + "/data", outside = scratch.path() + "/outside",
                    bin = scratch.path() + "/bin";
};

TEST_F(Hostile, LinksPlantedInPlaceOfDataFilesAreNeverWrittenThrough) {
  for (const Scenario* s : ProgramSessions()) {
    SCOPED_TRACE(s->name);
    Restore(data, {});
    fs::remove_all(outside);
    fs::create_directories(outside);
    for (const auto& [name, bytes] : s->before) fs::create_symlink(outside + "/" + name, data + "/" + name);
    EXPECT_TRUE(EndedCleanly(Play(*s, data)));
    EXPECT_TRUE(fs::is_empty(outside));
    for (const auto& [name, bytes] : s->before) EXPECT_TRUE(fs::is_symlink(data + "/" + name)) << name;
  }
  // The data-file creator leaves them as they are too.
  EXPECT_TRUE(EndedCleanly(Play(Session("creator"), data)));
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(Hostile, TheBackupReplacesLinksOnTheFloppyAndWritesNothingThroughThem) {
  const Scenario& s = Session("backup");
  Files before = s.before;
  std::erase_if(before, [](const auto& f) { return f.first.rfind("A/", 0) == 0; });
  Restore(data, before);
  fs::create_directory(data + "/A");
  for (const char* name : {"Hnote.dat", "HDAILY.dat", "DKWARD.cfg"})
    fs::create_symlink(outside + "/" + name, data + "/A/" + name);  // dangling
  dktest::crash::Restore(outside + "/kept", {{"Hnote.dat", "kept"}});
  fs::create_symlink(outside + "/kept/Hnote.dat", data + "/A/HREMIND.DAT");
  EXPECT_TRUE(EndedCleanly(Play(s, data)));
  EXPECT_EQ(Differences(Snapshot(outside), {{"kept/Hnote.dat", "kept"}}), "");
  for (const char* name : {"Hnote.dat", "HDAILY.dat", "DKWARD.cfg", "HREMIND.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data + "/A/" + name)));
    EXPECT_EQ(Snapshot(data).at(std::string("A/") + name), before.at(name));
  }
}

TEST_F(Hostile, LinksTheUserMadeAreFollowed) {
  for (const Scenario* s : ProgramSessions()) {
    SCOPED_TRACE(s->name);
    Restore(data, {});
    Restore(outside, s->before);
    for (const auto& [name, bytes] : s->before) fs::create_symlink(outside + "/" + name, data + "/" + name);
    EXPECT_TRUE(EndedCleanly(Play(*s, data)));
    // The writers' lock file is the program's own, in the directory itself.
    EXPECT_EQ(Differences(Comparable(*s, Snapshot(outside)), Kept(After(*s))), "");
    EXPECT_TRUE(Kept(Snapshot(data)).empty());  // only the links
  }
}

TEST_F(Hostile, EntriesThatAreNoRegularFileNeitherHangNorChange) {
  // Such an entry is a file that cannot be opened: a session that saves into
  // it ends with the report, one that only reads it goes on without it.
  struct Case {
    const char* session;
    const char* name;
    const char* err;
  } cases[] = {{"note update", "Hnote.dat", "Runtime error 103 at WriteNote.\n"},
               {"note update", "DKWARD.cfg", ""},
               {"note update", "HELP.DAT", ""},
               {"note update", "HAPPOINT.dat", ""},
               {"day notes", "HAPPOINT.dat", "Runtime error 103 at WriteNote.\n"},
               {"planner row", "HDAILY.dat", ""},  // no planner for today
               {"reminder", "HREMIND.DAT", "Runtime error 103 at WriteNote.\n"},
               {"phone cards", "HBPHONE.dat", "Runtime error 103 at AppendPhoneRecord.\n"}};
  enum Kind { kDirectory, kFifo, kDevice, kLoop };
  const char* const kKinds[] = {"a directory", "a FIFO", "a link to /dev/zero", "a link to itself"};
  for (const Case& c : cases)
    for (const Kind kind : {kDirectory, kFifo, kDevice, kLoop}) {
      SCOPED_TRACE(std::string(c.session) + ", " + c.name + " as " + kKinds[kind]);
      const Scenario& s = Session(c.session);
      Files before = s.before;
      before.erase(c.name);
      Restore(data, before);
      const std::string entry = data + "/" + c.name;
      if (kind == kDirectory) fs::create_directory(entry);
      if (kind == kFifo) {
        ASSERT_EQ(mkfifo(entry.c_str(), 0644), 0);
      }
      if (kind == kDevice) fs::create_symlink("/dev/zero", entry);
      if (kind == kLoop) fs::create_symlink(c.name, entry);
      const Outcome o = Play(s, data);
      EXPECT_TRUE(EndedCleanly(o));
      EXPECT_EQ(o.err, c.err);
      EXPECT_EQ(kind == kDirectory, fs::is_directory(fs::symlink_status(entry)));
      EXPECT_EQ(kind == kFifo, fs::is_fifo(fs::symlink_status(entry)));
      EXPECT_EQ(kind == kDevice || kind == kLoop, fs::is_symlink(fs::symlink_status(entry)));
      // The other files are changed only as the session changes them.
      Files want = After(s);
      want.erase(c.name);
      for (const auto& [name, bytes] : Snapshot(data)) {
        EXPECT_TRUE(want.count(name)) << name;
        if (want.count(name) && bytes != want[name]) {
          EXPECT_EQ(bytes, s.before.at(name)) << name;
        }
      }
    }
}

// Copies the programs where the unprivileged user can run them (the build
// tree may lie in a directory that user cannot enter).
void CopyPrograms(const std::string& bin) {
  fs::create_directories(bin);
  for (const char* f : {"dkward", "dkmake", "dkpasswd", "dkical", "HELP.DAT"}) {
    fs::copy_file(std::string(DK_BUILD_DIR) + "/" + f, bin + "/" + f, fs::copy_options::overwrite_existing);
    chmod((bin + "/" + f).c_str(), std::string(f) == "HELP.DAT" ? 0644 : 0755);
  }
  chmod(bin.c_str(), 0755);
}

TEST_F(Hostile, FilesTheUserMayNotReadOrWrite) {
  chmod(scratch.path().c_str(), 0755);
  CopyPrograms(bin);
  struct Case {
    const char* session;
    const char* name;
    mode_t mode;
    const char* err;  // what the run ends with
  } cases[] = {
      {"note update", "Hnote.dat", 0444, "Runtime error 5 at WriteNote.\n"},
      {"note update", "Hnote.dat", 0000, "Runtime error 103 at WriteNote.\n"},
      {"planner row", "HDAILY.dat", 0444, "Runtime error 5 at WriteDaily.\n"},
      {"reminder", "HREMIND.DAT", 0444, "Runtime error 5 at WriteNote.\n"},
      {"phone cards", "HBPHONE.dat", 0444, "Runtime error 5 at WritePhoneRecord.\n"},
      {"day notes", "HAPPOINT.dat", 0444, "Runtime error 5 at WriteNote.\n"},
      {"ical import", "HAPPOINT.dat", 0444,
       "dkical: cannot write HAPPOINT.DAT in DATA: Permission denied\n"
       "dkical: 0 event(s) were written before the failure (listed above), nothing after it\n"},
      {"note update", "DKWARD.cfg", 0000, ""},
      {"note update", "HELP.DAT", 0000, ""},
      {"password", "DKWARD.cfg", 0444,
       "New password: Repeat it: dkpasswd: DKWARD.cfg cannot be written (DOS error 5); nothing changed\n"},
      {"password", "DKWARD.cfg", 0000, "dkpasswd: DKWARD.cfg cannot be read\n"},
  };
  for (const Case& c : cases) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.mode));
    SCOPED_TRACE(std::string(c.session) + ", " + c.name + " mode " + mode);
    const Scenario& s = Session(c.session);
    Files before = s.before;
    if (!before.count(c.name)) before[c.name] = "$1\r\nNOT FOR THIS USER$";
    Restore(data, before);
    chmod(data.c_str(), 0755);
    for (const auto& [name, bytes] : before) chmod((data + "/" + name).c_str(), name == c.name ? c.mode : 0666);
    const Outcome o = Play(s, data, true);
    EXPECT_TRUE(EndedCleanly(o));
    std::string want = c.err;
    if (const std::size_t at = want.find(" DATA:"); at != std::string::npos) want.replace(at + 1, 4, data);
    EXPECT_EQ(o.err, want);
    const Files got = Comparable(s, Snapshot(data));
    EXPECT_EQ(got.at(c.name), Comparable(s, before).at(c.name));
    if (*c.err == '\0') {
      EXPECT_EQ(got.at(s.changed), After(s).at(s.changed));
    }
  }
  // A directory the user may not write: the data-file creator reports the
  // first file it cannot make (on its text screen), and the program ends
  // before the main screen, saying where and why, before a note is typed.
  Restore(data, {});
  chmod(data.c_str(), 0555);
  const Outcome o = Play(Session("note update"), data, true);
  EXPECT_TRUE(EndedCleanly(o));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "dkward: Hnote.dat is missing in " + data +
                       " and could not be made: the directory cannot be written (Permission denied).\n");
  EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(Hostile, EverySpellingOfANameReachesOneFile) {
  for (const Scenario* s : ProgramSessions()) {
    SCOPED_TRACE(s->name);
    // The file in capitals, beside a copy in small letters that loses to it.
    std::string upper = s->changed, lower = s->changed;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Files before = s->before;
    before.erase(s->changed);
    before[upper] = before[lower] = s->before.at(s->changed);
    Restore(data, before);
    EXPECT_TRUE(EndedCleanly(Play(*s, data)));
    Files want = After(*s);
    want.erase(s->changed);
    want[upper] = After(*s).at(s->changed);
    want[lower] = s->before.at(s->changed);
    EXPECT_EQ(Differences(Comparable(*s, Snapshot(data)), want), "");
  }
  // The data-file creator takes every file in small letters for its own.
  Files lower;
  for (const auto& [name, bytes] : After(Session("creator"))) {
    std::string small = name;
    for (char& ch : small) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    lower[small] = bytes;
  }
  Restore(data, lower);
  EXPECT_TRUE(EndedCleanly(Play(Session("creator"), data)));
  EXPECT_EQ(Differences(Snapshot(data), lower), "");
}

}  // namespace
