// The real program with one of its changing system calls failing, as the
// host makes it fail (strace's fault injection), for each call of each
// session in turn and each of a full, failing, read-only and forbidden disk:
// a session that could not store its change says so with the exact run-time
// error report, and every data file keeps whole records, each old or new.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

#include "crash_run.h"
#include "crash_scenarios.h"
#include "harness.h"

namespace {

using namespace dktest::crash;

struct Error {
  const char* name;
  int number;  // of the run-time error report
};
constexpr Error kErrors[] = {{"ENOSPC", 101}, {"EIO", 101}, {"EROFS", 150}, {"EPERM", 5}};

class FailingCalls : public ::testing::TestWithParam<int> {};

TEST_P(FailingCalls, AFailedStoreIsReportedAndLeavesWholeRecords) {
  if (!CanTrace()) GTEST_SKIP() << "strace cannot trace child processes here";
#ifdef __SANITIZE_ADDRESS__
  // The sanitizer's runtime probes memory with writes of its own, which must
  // fail as it expects; the plain build runs this.
  GTEST_SKIP() << "the programs of this build carry the sanitizer";
#endif
  const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
  const Files after = Kept(After(s));
  const dktest::ScratchDir scratch;
  const std::string dir = scratch.path() + "/data";
  Launch run = LaunchIn(s, dir);
  Restore(dir, s.before);
  const std::vector<std::pair<std::string, int>> points = KillPoints(Changes(run));
  ASSERT_FALSE(points.empty());
  const std::regex report("Runtime error ([0-9]+) at [A-Za-z.]+\\.\n");
  int injected = 0;
  for (const auto& [call, occurrence] : points) {
    for (const Error& e : kErrors) {
      SCOPED_TRACE(call + " #" + std::to_string(occurrence) + " fails with " + e.name);
      Restore(dir, s.before);
      run.failCall = call;
      run.failOccurrence = occurrence;
      run.failError = e.name;
      const Outcome o = Start(run);
      ++injected;
      ASSERT_FALSE(o.timedOut);
      ASSERT_FALSE(o.killed);
      const Files got = Comparable(s, Snapshot(dir));
      if (s.oneWritePerRecord) {
        const std::vector<std::string> faults = Faults(s.before, after, got);
        EXPECT_TRUE(faults.empty()) << faults.front() << " (said: " << o.err << ", code " << o.code << ")";
      } else {
        // Several stores to one record: a record may also hold a value on
        // the way from the old one to the new one, but stays whole.
        for (const auto& [name, bytes] : Kept(got))
          EXPECT_EQ(bytes.size() % std::max<std::size_t>(RecordSize(name), 1), 0u) << name;
      }
      // A call whose failure cost nothing (a message on the terminal, a
      // temporary's removal) may pass unreported; a lost store may not.
      if (Kept(got) == after) continue;
      // The backup tells of a failed copy on its text screen, as DOS's copy
      // did (Files.EveryWriteLoopStopsAtTheFirstFailure checks the words).
      if (s.name == "backup") continue;
      if (s.program == "dkpasswd") {
        EXPECT_EQ(o.code, 1);
        EXPECT_NE(o.err.find("cannot be written (DOS error " + std::to_string(e.number) + "); nothing changed"),
                  std::string::npos)
            << o.err;
        continue;
      }
      if (s.program == "dkical") {
        EXPECT_EQ(o.code, 4);
        EXPECT_NE(o.err.find("dkical: cannot write "), std::string::npos) << o.err;
        continue;
      }
      std::smatch m;
      ASSERT_TRUE(std::regex_match(o.err, m, report)) << "the store failed unreported; said: " << o.err;
      EXPECT_EQ(std::stoi(m[1]), e.number);
      EXPECT_EQ(o.code, e.number);
    }
  }
  std::printf("%s: %zu changing calls, %d injected failures\n", s.name.c_str(), points.size(), injected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, FailingCalls, ::testing::Range(0, kScenarioCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string n = kScenarioNames[info.param];
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
