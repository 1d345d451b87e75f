// Scripted sessions of the real program for the crash tests: the data
// directory before, the keys, and what the session must have stored.
#pragma once
#include <string>
#include <vector>

#include "crash_run.h"

namespace dktest::crash {

struct Scenario {
  std::string name;
  std::string program;  // of the build directory
  Files before;
  std::string script;  // key script; "" when the program reads none
  std::string input;   // standard input
  std::string changed;  // the file the session must change...
  std::string stored;   // ...so that it holds this text
  // Each record is written at most once (else a kill may also leave the
  // values a record takes on the way).
  bool oneWritePerRecord = true;
  // Makes two runs' files comparable where they differ by chance (a salt).
  Files (*comparable)(Files) = nullptr;
  std::vector<std::string> args;  // of the program
};

// The files as the scenario compares them.
Files Comparable(const Scenario& s, Files files);

// What a kill before one change of an uninterrupted run leaves.
struct Stop {
  std::string where;  // "before pwrite64 #2 (change 3 of 5)"
  bool killed;        // the kill took place: the run went as the traced one
  Files left;
};

// The sessions by name, in the order of Scenarios().
constexpr const char* kScenarioNames[] = {"creator",     "note update",  "note delete", "planner row", "reminder",
                                          "phone cards", "planner rows", "phone move",  "day notes",   "day paste",
                                          "ical import", "backup",      "password"};
constexpr int kScenarioCount = sizeof kScenarioNames / sizeof kScenarioNames[0];

// The name of scenario n as a test's name ("note update": note_update).
std::string TestNameOf(int n);
// Lines one under the other, for a failure's message.
std::string Lines(const std::vector<std::string>& lines);

// Every session, on the data files as the data-file creator makes them.
const std::vector<Scenario>& Scenarios();

// The data files after an uninterrupted run of the scenario (computed once).
const Files& After(const Scenario& s);
// A kill before each change the run makes, in order (computed once; needs
// strace, see CanTrace).
const std::vector<Stop>& Stops(const Scenario& s);

// Files without the program's temporaries (names with a leading dot).
Files Kept(Files files);

// The scenario's run in the data directory `dir`.
Launch LaunchIn(const Scenario& s, const std::string& dir);

}  // namespace dktest::crash
