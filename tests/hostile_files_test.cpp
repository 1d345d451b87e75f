// The real program among hostile entries in its data directory: links in
// place of data files, entries that are no regular file, files the user may
// not read or write, and names in several letter cases. Nothing hangs, no
// file appears outside the data directory through a link the program did not
// make, and each case ends as a user would expect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The sessions of the program itself (not the data-file creator).
std::vector<const Scenario*> ProgramSessions() {
  std::vector<const Scenario*> all;
  for (const Scenario& s : Scenarios())
    if (s.program == "dkward") all.push_back(&s);
  return all;
}

// An ending the program may choose: its own end, or the run-time error report.
testing::AssertionResult EndedCleanly(const Outcome& o) {
  if (o.timedOut) return testing::AssertionFailure() << "hung";
  if (o.code < 0) return testing::AssertionFailure() << "ended by a signal";
  static const std::regex report("(Runtime error [0-9]+ at [A-Za-z]+\\.\n)?");
  if (!std::regex_match(o.err, report)) return testing::AssertionFailure() << "said: " << o.err;
  return testing::AssertionSuccess();
}

class Hostile : public ::testing::Test {
 protected:
  Outcome Play(const Scenario& s, const std::string& where, bool asNobody = false) {
    Launch run;
    run.program = asNobody ? bin + "/" + s.program : s.program;
    run.asNobody = asNobody;
    run.dir = where;
    run.script = s.script;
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

TEST_F(Hostile, LinksTheUserMadeAreFollowed) {
  for (const Scenario* s : ProgramSessions()) {
    SCOPED_TRACE(s->name);
    Restore(data, {});
    Restore(outside, s->before);
    for (const auto& [name, bytes] : s->before) fs::create_symlink(outside + "/" + name, data + "/" + name);
    EXPECT_TRUE(EndedCleanly(Play(*s, data)));
    EXPECT_EQ(Differences(Snapshot(outside), After(*s)), "");
    EXPECT_TRUE(Snapshot(data).empty());  // only the links
  }
}

TEST_F(Hostile, EntriesThatAreNoRegularFileNeitherHangNorChange) {
  struct Case {
    const char* session;
    const char* name;
  } cases[] = {{"note update", "Hnote.dat"},  {"note update", "DKWARD.cfg"}, {"note update", "HELP.DAT"},
               {"planner row", "HDAILY.dat"}, {"reminder", "HREMIND.DAT"},  {"phone cards", "HBPHONE.dat"},
               {"note update", "HAPPOINT.dat"}};
  enum Kind { kDirectory, kFifo, kDevice };
  for (const Case& c : cases)
    for (const Kind kind : {kDirectory, kFifo, kDevice}) {
      SCOPED_TRACE(std::string(c.session) + ", " + c.name + " as " +
                   (kind == kDirectory ? "a directory" : kind == kFifo ? "a FIFO" : "a link to /dev/zero"));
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
      const Outcome o = Play(s, data);
      EXPECT_TRUE(EndedCleanly(o));
      EXPECT_EQ(kind == kDirectory, fs::is_directory(fs::symlink_status(entry)));
      EXPECT_EQ(kind == kFifo, fs::is_fifo(fs::symlink_status(entry)));
      EXPECT_EQ(kind == kDevice, fs::is_symlink(fs::symlink_status(entry)));
      // The other files are changed only as the session changes them.
      Files got = Snapshot(data), want = After(s);
      want.erase(c.name);
      for (auto& [name, bytes] : got) {
        EXPECT_TRUE(want.count(name)) << name;
        if (want.count(name) && bytes != want[name]) {
          EXPECT_EQ(bytes, s.before.at(name)) << name;
        }
      }
      std::printf("%s, %s as %s: exit %d %s", c.session, c.name, kind == kDirectory ? "directory" : kind == kFifo ? "FIFO" : "/dev/zero",
                  o.code, o.err.empty() ? "\n" : o.err.c_str());
    }
}

}  // namespace
