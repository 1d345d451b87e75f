// The real program killed with SIGKILL at random moments of its sessions, as
// long as DK_CRASH_SECONDS says (.ci/crash-loop.sh sets it; the sweep of
// crash_sweep_test.cpp covers the moments between changes in every run):
// each kill leaves the data as it stands between two changes, and the next
// start works on what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "crash_power.h"
#include "crash_run.h"
#include "crash_scenarios.h"
#include "harness.h"

namespace {

using namespace dktest::crash;

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atof(v) : fallback;
}

struct Tally {
  int runs = 0, kills = 0, faults = 0, cuts = 0, leftovers = 0;
  int powerCuts = 0, powerFaults = 0, saves = 0;  // the simulated power cuts
  int changed = 0;  // kills that left some change made
  // The delays (us) of the kills that left some change made: every other
  // kill falls near them, where the program writes.
  long firstChange = -1, lastChange = -1;
  double refMs = 0;
  // The data as it stands between two changes of the program, in order:
  // before the first, ..., after the last.
  std::vector<Files> states;
};

// Where in the run the data stands: the index of the state it equals, or -1.
int StateOf(const Tally& t, const Files& kept) {
  for (std::size_t i = 0; i < t.states.size(); ++i)
    if (t.states[i] == kept) return static_cast<int>(i);
  return -1;
}

bool CutBetweenStates(const Tally& t, const Files& kept) {
  for (std::size_t i = 0; i + 1 < t.states.size(); ++i)
    if (CutInOneWrite(t.states[i], t.states[i + 1], kept)) return true;
  return false;
}

TEST(CrashLoop, KillsAtRandomMomentsLeaveEveryRecordOldOrNew) {
  if (!CanTrace()) GTEST_SKIP() << "strace cannot trace child processes here";
  const double seconds = EnvNumber("DK_CRASH_SECONDS", 0);
  if (seconds <= 0) GTEST_SKIP() << "runs when DK_CRASH_SECONDS is set (.ci/crash-loop.sh)";
  const auto seed = static_cast<unsigned>(EnvNumber("DK_CRASH_SEED", static_cast<double>(std::time(nullptr))));
  std::mt19937 random(seed);
  const std::vector<Scenario>& all = Scenarios();
  std::vector<Tally> tally(all.size());

  const dktest::ScratchDir scratch;
  const std::string dir = scratch.path() + "/data";
  // How long each session takes when nothing stops it: the kills fall
  // anywhere from the start to a little past that.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (const Stop& stop : Stops(all[i])) tally[i].states.push_back(Kept(stop.left));
    tally[i].states.push_back(Kept(After(all[i])));
    Restore(dir, all[i].before);
    tally[i].refMs = Start(LaunchIn(all[i], dir)).ms;
  }

  const auto end = std::time(nullptr) + static_cast<std::time_t>(seconds);
  std::vector<std::string> reports;
  for (std::size_t n = 0; std::time(nullptr) < end || n < all.size(); ++n) {
    const std::size_t i = n % all.size();
    const Scenario& s = all[i];
    Tally& t = tally[i];
    if (n % 3 == 2) {
      // Every third run loses its power at a random operation (or as it ends).
      const int points = PowerCutPoints(s);
      const int nth = std::uniform_int_distribution<int>(0, points)(random);
      const PowerCut c = CutPower(s, dir, nth, static_cast<unsigned>(random()));
      ++t.runs;
      ++t.powerCuts;
      t.saves += static_cast<int>(c.saved.size());
      EXPECT_TRUE(c.cut) << s.name << ": the cut at operation " << nth << " did not come";
      const std::vector<std::string> faults = PowerFaults(s, c);
      if (!faults.empty()) {
        ++t.powerFaults;
        if (reports.size() < 10)
          reports.push_back(s.name + " cut at operation " + std::to_string(nth) + ": " + faults[0]);
        continue;
      }
      const Outcome again = Start(LaunchIn(s, dir));
      EXPECT_EQ(again.code, 0) << s.name << " after a power cut at operation " << nth << ": " << again.err;
      continue;
    }
    Restore(dir, s.before);
    Launch run = LaunchIn(s, dir);
    const long whole = static_cast<long>(t.refMs * 1200), near = whole / 10;
    run.killAfterUs = n % 2 == 1 && t.firstChange >= 0
                          ? std::uniform_int_distribution<long>(std::max(0L, t.firstChange - near), t.lastChange + near)(random)
                          : std::uniform_int_distribution<long>(0, whole)(random);
    const Outcome o = Start(run);
    ++t.runs;
    if (o.killed) ++t.kills;
    EXPECT_FALSE(o.timedOut) << s.name;
    if (!o.killed) {
      EXPECT_EQ(o.code, 0) << s.name << ": " << o.err;
    }
    const Files left = Comparable(s, Snapshot(dir)), kept = Kept(left);
    t.leftovers += static_cast<int>(left.size() - kept.size());
    const int state = StateOf(t, kept);
    if (o.killed && state != 0) {
      ++t.changed;
      if (t.firstChange < 0 || run.killAfterUs < t.firstChange) t.firstChange = run.killAfterUs;
      t.lastChange = std::max(t.lastChange, run.killAfterUs);
    }
    if (state < 0) {
      // Not as the data stands between two changes: a kill inside one
      // write cut it short, or a fault.
      if (CutBetweenStates(t, kept)) {
        ++t.cuts;
      } else {
        ++t.faults;
        const std::vector<std::string> faults = Faults(s.before, After(s), kept);
        if (reports.size() < 10)
          reports.push_back(s.name + " killed after " + std::to_string(run.killAfterUs) + " us: " +
                            (faults.empty() ? Differences(kept, After(s)) : faults[0]));
        continue;
      }
    }
    // The next start works on what the kill left.
    if (kept == Kept(s.before)) continue;  // as a first start
    const long at = run.killAfterUs;
    run.killAfterUs = -1;
    const Outcome again = Start(run);
    EXPECT_EQ(again.code, 0) << s.name << " after a kill at " << at << " us: " << again.err;
  }

  int runs = 0, kills = 0, faults = 0, powerCuts = 0, powerFaults = 0, saves = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Tally& t = tally[i];
    std::printf("power cut loop: %-12s %5d power cuts, %3d left a fault, %4d finished saves checked\n",
                all[i].name.c_str(), t.powerCuts, t.powerFaults, t.saves);
    powerCuts += t.powerCuts;
    powerFaults += t.powerFaults;
    saves += t.saves;
    std::printf(
        "crash loop: %-12s %5d runs, %5d killed (%5d after a change), %3d torn, %3d cut inside one write, "
        "%3d temporaries left (%zu changes, a session takes %.1f ms)\n",
        all[i].name.c_str(), t.runs, t.kills, t.changed, t.faults, t.cuts, t.leftovers, t.states.size() - 1, t.refMs);
    runs += t.runs;
    kills += t.kills;
    faults += t.faults;
  }
  std::printf("crash loop: %d runs, %d killed at random moments, %d left a torn file (seed %u)\n", runs, kills, faults,
              seed);
  std::printf("power cut loop: %d power cuts at random operations, %d left a fault, %d finished saves checked\n",
              powerCuts, powerFaults, saves);
  for (const std::string& r : reports) ADD_FAILURE() << r;
}

}  // namespace
