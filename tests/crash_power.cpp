#include "crash_power.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/host/files.h"

namespace fs = std::filesystem;

namespace dktest::crash {

PowerCut CutPower(const Scenario& s, const std::string& dir, int nth, unsigned seed) {
  const std::string log = dir + ".saves";
  fs::remove(log);
  Restore(dir, s.before);
  Launch run = LaunchIn(s, dir);
  run.env = {"DK_POWER_CUT=" + std::to_string(nth) + ":" + std::to_string(seed), "DK_POWER_CUT_LOG=" + log};
  const Outcome o = Start(run);
  PowerCut c;
  c.cut = o.killed && !o.timedOut;
  std::istringstream lines(ReadWhole(log));
  const std::string prefix = fs::canonical(dir).string() + "/";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    c.saved.push_back(line);
  }
  fs::remove(log);
  plat::RecoverDataDirectory(dir);
  if (fs::exists(dir + "/A")) plat::RecoverDataDirectory(dir + "/A");
  c.left = Comparable(s, Snapshot(dir));
  // A record being added when the power went may be cut short: no reader
  // counts a part of a record, and the next one added goes over it.
  for (auto& [name, bytes] : c.left)
    if (const std::size_t size = RecordSize(name); size > 0) bytes.resize(bytes.size() / size * size);
  return c;
}

int PowerCutPoints(const Scenario& s) {
  static std::map<std::string, int> done;
  if (const auto it = done.find(s.name); it != done.end()) return it->second;
  const std::string dir = fs::temp_directory_path() / ("dkpower-points-" + std::to_string(getpid()));
  // The last operation that still cuts the run: doubling, then halving.
  int reached = 0, missed = 1;
  while (CutPower(s, dir, missed, 1).cut) {
    reached = missed;
    missed *= 2;
  }
  while (missed - reached > 1) {
    const int mid = (reached + missed) / 2;
    (CutPower(s, dir, mid, 1).cut ? reached : missed) = mid;
  }
  fs::remove_all(dir);
  return done[s.name] = reached;
}

namespace {

// A session that stores one record several times: each record must hold a
// value the record had between two changes of an uninterrupted run (the kills
// of Stops), before the first or after the last.
void CheckBetweenChanges(const Scenario& s, const Files& left, std::vector<std::string>& faults) {
  std::vector<const Files*> states = {&s.before, &After(s)};
  if (CanTrace())
    for (const Stop& stop : Stops(s)) states.push_back(&stop.left);
  for (const auto& [name, bytes] : Kept(left)) {
    const std::size_t size = RecordSize(name);
    if (size == 0) continue;
    if (bytes.size() % size != 0) {
      faults.push_back(name + ": " + std::to_string(bytes.size()) + " bytes, not a whole number of records");
      continue;
    }
    for (std::size_t at = 0; at < bytes.size(); at += size) {
      bool found = false;
      for (const Files* st : states) {
        const auto it = st->find(name);
        found = it != st->end() && it->second.size() >= at + size && it->second.compare(at, size, bytes, at, size) == 0;
        if (found) break;
      }
      if (!found) faults.push_back(name + ": record " + std::to_string(at / size) + " holds a value it never had");
    }
  }
}

}  // namespace

std::vector<std::string> PowerFaults(const Scenario& s, const PowerCut& c) {
  const Files& after = After(s);
  std::vector<std::string> faults;
  if (!s.oneWritePerRecord) {
    CheckBetweenChanges(s, c.left, faults);
    return faults;
  }
  faults = Faults(s.before, after, Kept(c.left));
  for (const std::string& line : c.saved) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    const std::size_t size = RecordSize(name);
    const auto got = c.left.find(name), want = after.find(name);
    for (std::size_t n; size > 0 && words >> n;) {
      const std::size_t at = n * size;
      const bool there = got != c.left.end() && want != after.end() && got->second.size() >= at + size &&
                         want->second.size() >= at + size &&
                         got->second.compare(at, size, want->second, at, size) == 0;
      if (!there) faults.push_back(name + ": record " + std::to_string(n) + " of a finished save lost");
    }
  }
  return faults;
}

}  // namespace dktest::crash
