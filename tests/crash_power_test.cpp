// The real program losing its power at each changing operation of its
// sessions, one run per operation: after the next start's recovery every
// record holds its old or its new bytes, and every save that had finished is
// there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "crash_power.h"
#include "harness.h"

namespace {

using namespace dktest::crash;

class PowerCutSweep : public ::testing::TestWithParam<int> {};

TEST_P(PowerCutSweep, ACutAtAnyOperationLeavesOldOrNewRecordsAndEveryFinishedSave) {
  const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
  const int points = PowerCutPoints(s);
  ASSERT_GT(points, 0) << "the session changes nothing";
  const dktest::ScratchDir scratch;
  const std::string dir = scratch.path() + "/data";
  int cuts = 0, saves = 0;
  for (int nth = 1; nth <= points; ++nth) {
    const PowerCut c = CutPower(s, dir, nth, static_cast<unsigned>(nth * 7919 + GetParam()));
    ASSERT_TRUE(c.cut) << "operation " << nth << " of " << points << " was not reached";
    ++cuts;
    saves += static_cast<int>(c.saved.size());
    const std::vector<std::string> faults = PowerFaults(s, c);
    EXPECT_TRUE(faults.empty()) << "cut at operation " << nth << " of " << points << ":\n" << Lines(faults);
    // The session runs again on what the cut left.
    const Outcome again = Start(LaunchIn(s, dir));
    EXPECT_EQ(again.code, 0) << "after a cut at operation " << nth << ": " << again.err;
  }
  // The power gone as the program ends: every save it made is there.
  const PowerCut atEnd = CutPower(s, dir, 0, static_cast<unsigned>(GetParam()));
  ASSERT_TRUE(atEnd.cut);
  ++cuts;
  saves += static_cast<int>(atEnd.saved.size());
  const std::vector<std::string> faults = PowerFaults(s, atEnd);
  EXPECT_TRUE(faults.empty()) << "cut as the program ended:\n" << Lines(faults);
  if (s.oneWritePerRecord) {
    EXPECT_EQ(Differences(Kept(atEnd.left), Kept(After(s))), "") << "cut as the program ended";
  }
  RecordProperty("cuts", cuts);
  std::printf("power cut: %-12s %3d cuts, one at each operation and one at the end; %3d finished saves checked\n", s.name.c_str(), cuts,
              saves);
}

INSTANTIATE_TEST_SUITE_P(Sessions, PowerCutSweep, ::testing::Range(0, kScenarioCount),
                         [](const ::testing::TestParamInfo<int>& info) { return TestNameOf(info.param); });

}  // namespace
