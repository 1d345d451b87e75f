// The writers' lock of a data directory: one program at a time changes its
// data files.
//
// The organizer holds the lock for its whole run (HoldWritersLockForRun). A
// program that writes the data files from outside (an import, the sync,
// dkpasswd) takes it before its first write (TakeWritersLock) and refuses, or
// with --wait waits, while another holds it. Readers (--today, the exports,
// a dry run) never take it and never wait.
//
// The lock is flock(2) on kWritersLockName in the data directory. The name
// begins with a dot, so no data file (a DOS name: up to eight characters, a
// dot and three) can ever be matched to it, whatever the letter case. The file
// stays empty and in place; nothing but its creation changes the directory. A
// refusal names the holder from the host's table of locks.
//
// The organizer names the lock file it holds in the environment variable
// kWritersLockVariable for the programs it starts (the DOS prompt and
// everything started from it, the companion programs). While it runs them it
// waits for them, so a program that finds its own directory's lock file named
// there writes without taking the lock and is never refused.
//
// One lock per process: taking it again for the same directory changes
// nothing, taking it for another directory lets the first one go.
#pragma once
#include <cstdio>
#include <string>

#include "platform/core/cmdline.h"

namespace plat {

inline constexpr const char* kWritersLockName = ".dkward-lock";
inline constexpr const char* kWritersLockVariable = "DKWARD_LOCK";

enum class LockWait { kRefuse, kWait };

// Takes the writers' lock of the current directory. Returns "" when the program may write: it holds the lock now
// (until ReleaseWritersLock or the process ends), or the program that started
// it holds it (see above), or the lock file cannot be made at all (a
// read-only directory, where no one can write). Otherwise, with
// LockWait::kRefuse, the one-line reason to show:
//   "the organizer is open on DIR; close it, or use --wait"
//   "PROGRAM is writing in DIR; try again, or use --wait"   (another writer)
// (the organizer's words also when the holder cannot be told).
// With LockWait::kWait it blocks until the holder lets go, then takes it.
std::string TakeWritersLock(LockWait wait);

// Lets go of the lock this process holds (nothing when it holds none).
void ReleaseWritersLock();

// The organizer's start: takes the lock of the current directory, waiting for
// a writer that holds it, and sets kWritersLockVariable to the lock file's
// absolute path for the programs it starts. ReleaseWritersLock also removes
// the variable. When the organizer itself was started from an organizer on
// the same directory it runs under its parent's lock.
void HoldWritersLockForRun();

// The option of every writer: --wait, wait while the lock is held.
extern const CmdOption kWaitOption;

// The exit code of a writer refused the lock.
inline constexpr int kExitLocked = 3;

// TakeWritersLock for a writer's command line: waits when `wait`, else on a
// refusal prints "PROGRAM: REASON" on `err` and returns false.
bool LockForWriting(const char* program, bool wait, std::FILE* err);

// True when this process holds the lock of the current directory or runs
// under its parent's.
bool WritersLockHeld();

}  // namespace plat
