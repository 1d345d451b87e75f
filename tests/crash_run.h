// The real programs as child processes for the crash and hostile-file tests:
// started in a data directory with a key script, left to end or killed with
// SIGKILL at a chosen moment, or with one system call failing (strace).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "crash_files.h"

namespace dktest::crash {

struct Launch {
  std::string program = "dkward";  // a program of the build directory, or a path
  bool asNobody = false;           // run as an unprivileged user: nobody under root, else the user itself
  std::vector<std::string> args;   // after the program's name
  std::string dir;                 // the data directory: current and --data-dir
  std::string script;              // key script text; "" for none
  std::string input;               // standard input
  long killAfterUs = -1;           // SIGKILL to the process group after this long
  // Under strace: SIGKILL before the program's own `killOccurrence`-th call
  // (from 1) of the system call `killCall`.
  std::string killCall;
  int killOccurrence = 0;
  std::string traceTo;  // under strace: its record of the changing calls
  // Under strace: the program's `failOccurrence`-th call (from 1) of the
  // system call `failCall` fails with the error `failError` (as "ENOSPC").
  std::string failCall;
  int failOccurrence = 0;
  std::string failError;
  int timeoutMs = 20000;           // SIGKILL after this long in any case
  std::vector<std::string> env;    // NAME=VALUE set for the program
};

struct Outcome {
  bool killed = false;  // ended by SIGKILL (ours, strace's or the timeout's)
  bool timedOut = false;
  int code = -1;        // exit code when it ended by itself
  std::string err;      // standard error
  double ms = 0;
};

Outcome Start(const Launch& run);

// The changing system calls (write, pwrite64, link...) that the program
// itself makes in an uninterrupted run, in order, as strace sees them.
std::vector<std::string> Changes(const Launch& run);
// The kills that stop that run once before each of those calls: the call and
// how many of its kind came before it, plus one.
std::vector<std::pair<std::string, int>> KillPoints(const std::vector<std::string>& changes);

// True when strace can stop a child here (it is installed and may trace).
bool CanTrace();

}  // namespace dktest::crash
