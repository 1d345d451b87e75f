// The real programs as child processes for the crash and hostile-file tests:
// started in a data directory with a key script, left to end or killed with
// SIGKILL at a chosen moment, and the data files compared with those before.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace dktest::crash {

// The regular files of a directory and of its subdirectories ("A/HNOTE.DAT":
// drive A of the backup is the subdirectory A): name -> bytes.
using Files = std::map<std::string, std::string>;
Files Snapshot(const std::string& dir);
// Empties `dir` (made when missing) and writes `files` into it.
void Restore(const std::string& dir, const Files& files);

struct Launch {
  std::string program = "dkward";  // a program of the build directory, or a path
  bool asNobody = false;           // run as the unprivileged user nobody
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

// The names whose contents differ between two directories, with their sizes;
// "" when they are the same.
std::string Differences(const Files& got, const Files& want);

// True when strace can stop a child here (it is installed and may trace).
bool CanTrace();

// True when `killed` is what a kill inside one write leaves on the way from
// `from` to `to`: the kernel copies a write page by page, so one file holds
// the bytes of `to` up to a page boundary and those of `from` after it.
bool CutInOneWrite(const Files& from, const Files& to, const Files& killed);

// A name with a leading dot: the program's temporaries.
bool IsTemporary(const std::string& name);

// The size of a record of the data file `name` (any letter case); 0 for a
// file that is written whole.
std::size_t RecordSize(const std::string& name);

// The faults of a data directory left by a killed run, for a run that turns
// `before` into `after`: each data file is a whole number of records, and each
// record holds its bytes of before or of after; files that are no record
// file hold one of their two contents whole. Files named with a leading dot
// (the program's temporaries) are counted in `leftovers`, not faults.
std::vector<std::string> Faults(const Files& before, const Files& after, const Files& killed, int* leftovers = nullptr);

}  // namespace dktest::crash
