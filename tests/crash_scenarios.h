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
};

// The sessions by name, in the order of Scenarios().
constexpr const char* kScenarioNames[] = {"creator", "note update", "note delete", "planner row", "reminder",
                                          "phone cards"};
constexpr int kScenarioCount = sizeof kScenarioNames / sizeof kScenarioNames[0];

// Every session, on the data files as the data-file creator makes them.
const std::vector<Scenario>& Scenarios();

// The data files after an uninterrupted run of the scenario (computed once).
const Files& After(const Scenario& s);

}  // namespace dktest::crash
