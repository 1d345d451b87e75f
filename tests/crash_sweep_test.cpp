// The real program killed before each change it makes to a file, one run per
// change: every state a crash can leave is looked at, and the next start
// works on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "crash_run.h"
#include "crash_scenarios.h"
#include "harness.h"

namespace {

using namespace dktest::crash;

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Files without the program's temporaries.
Files Kept(Files files) {
  std::erase_if(files, [](const auto& f) { return f.first[0] == '.'; });
  return files;
}

class CrashSweep : public ::testing::TestWithParam<int> {};

TEST_P(CrashSweep, AKillBeforeAnyChangeLeavesEveryRecordOldOrNew) {
  if (!CanTrace()) GTEST_SKIP() << "strace cannot trace child processes here";
  const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
  const Files& after = After(s);
  ASSERT_EQ(after.count(s.changed), 1u);
  ASSERT_NE(s.before.count(s.changed) ? s.before.at(s.changed) : "", after.at(s.changed)) << "the session stored nothing";
  ASSERT_NE(after.at(s.changed).find(s.stored), std::string::npos);

  const dktest::ScratchDir scratch;
  const std::string dir = scratch.path() + "/data";
  Launch run;
  run.program = s.program;
  run.dir = dir;
  run.script = s.script;
  run.input = s.input;
  Restore(dir, s.before);
  const std::vector<std::pair<std::string, int>> points = KillPoints(Changes(run));
  int kills = 0;
  for (const auto& [call, occurrence] : points) {
    const std::string where = "killed before " + call + " #" + std::to_string(occurrence) + " (change " +
                              std::to_string(kills + 1) + " of " + std::to_string(points.size()) + ")";
    Restore(dir, s.before);
    run.killCall = call;
    run.killOccurrence = occurrence;
    const Outcome o = Start(run);
    ASSERT_TRUE(o.killed) << where << ": the run went otherwise than the traced one";
    ++kills;
    const std::vector<std::string> faults = Faults(s.before, after, Snapshot(dir));
    EXPECT_TRUE(faults.empty()) << where << ":\n" << Join(faults);

    // The next start works on what the crash left.
    run.killCall.clear();
    const Outcome again = Start(run);
    EXPECT_EQ(again.code, 0) << "after being " << where << ": " << again.err;
    if (s.program == "dkmake") {
      EXPECT_EQ(Differences(Kept(Snapshot(dir)), after), "") << "after being " << where;
    }
  }
  EXPECT_GT(kills, 0);
  RecordProperty("kills", kills);
  std::printf("%s: %d kills, one before each change\n", s.name.c_str(), kills);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CrashSweep, ::testing::Range(0, kScenarioCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kScenarioNames[info.param];
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
