// The real program killed before each change it makes to a file, one run per
// change: every state a crash can leave is looked at, and the next start
// works on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "crash_run.h"
#include "crash_scenarios.h"
#include "harness.h"

namespace {

using namespace dktest::crash;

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
  int kills = 0;
  for (const Stop& stop : Stops(s)) {
    ASSERT_TRUE(stop.killed) << stop.where << ": the run went otherwise than the traced one";
    ++kills;
    if (s.oneWritePerRecord) {
      const std::vector<std::string> faults = Faults(s.before, after, stop.left);
      EXPECT_TRUE(faults.empty()) << "killed " << stop.where << ":\n" << Lines(faults);
    } else {
      // Each record file stays whole; its records may also hold a value on
      // the way from the old one to the new one.
      for (const auto& [name, bytes] : Kept(stop.left))
        EXPECT_EQ(bytes.size() % std::max<std::size_t>(RecordSize(name), 1), 0u) << "killed " << stop.where << ": " << name;
    }

    // The next start works on what the crash left.
    Restore(dir, stop.left);
    const Outcome again = Start(LaunchIn(s, dir));
    EXPECT_EQ(again.code, 0) << "after being killed " << stop.where << ": " << again.err;
    if (s.program == "dkmake") {
      EXPECT_EQ(Differences(Kept(Comparable(s, Snapshot(dir))), after), "") << "after being killed " << stop.where;
    }
  }
  EXPECT_GT(kills, 0);
  RecordProperty("kills", kills);
  std::printf("%s: %d kills, one before each change\n", s.name.c_str(), kills);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CrashSweep, ::testing::Range(0, kScenarioCount),
                         [](const ::testing::TestParamInfo<int>& info) { return TestNameOf(info.param); });

}  // namespace
