// The simulated power cut of the crash tests: a scripted session stopped at
// one of its changing operations as if the power had gone (the writes since
// each file's last flush to the disk kept in part, cut at a page boundary),
// then the next start's recovery, and what the data must then hold.
#pragma once
#include <string>
#include <vector>

#include "crash_scenarios.h"

namespace dktest::crash {

struct PowerCut {
  bool cut = false;  // the run reached the operation and lost its power there
  Files left;        // the data directory after the next start's recovery
  // The saves the program had finished (their records on the disk): one line
  // each, "NAME N N..." (the file's name in the data directory, record numbers).
  std::vector<std::string> saved;
};

// The session `s` in `dir`, the power cut at its nth changing operation
// (from 1) with `seed` choosing what each file keeps; then the journals put
// back as every program's start does.
PowerCut CutPower(const Scenario& s, const std::string& dir, int nth, unsigned seed);

// The number of changing operations of an uninterrupted run (computed once).
int PowerCutPoints(const Scenario& s);

// What is wrong with the data a cut left: a record neither old nor new, a
// file neither whole before nor whole after, or a finished save's record that
// does not hold what the uninterrupted run stored.
std::vector<std::string> PowerFaults(const Scenario& s, const PowerCut& c);

}  // namespace dktest::crash
