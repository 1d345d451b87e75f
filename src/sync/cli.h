// The sync's command lines: dkical sync, dkvcard sync and dkward --sync, and
// the sync around the organizer's window.
#pragma once
#include <cstdio>
#include <string>

namespace itemsync {

enum class Which { kCalendar, kCards };

// True when the first argument that is not an option (nor the directory of
// --data-dir or -d) is "sync".
bool AsksForSync(int argc, char** argv);

// dkical sync / dkvcard sync [--wait] [--data-dir DIR | --home] DIRECTORY
// (argv[1] is "sync"). Exit code 0 done; 1 a directory, state or data file
// that could not be read or written; 2 a usage error; 3 the organizer is open.
int SyncMain(Which which, int argc, char** argv, std::FILE* out, std::FILE* err);

// dkward --sync [--wait] [--data-dir DIR | --home]: both kinds, for the
// directories of the platform settings sync.calendar and sync.contacts.
int DkwardSyncMain(int argc, char** argv, std::FILE* out, std::FILE* err);

// The sync of both kinds of the platform settings in the current directory,
// the caller holding the lock. Each line of the report goes to `out` (the
// changes and conflicts) or `err` (what went wrong) after "dkward: ";
// `summary` is a short line of what changed ("" when nothing did).
// False when a kind could not be synced.
bool SyncConfigured(std::FILE* out, std::FILE* err, const char* program, std::string& summary);

// The sync around the organizer's window, at its start or at its end
// (`atStart`), when the platform setting sync.at names that moment: the
// command of sync.command, then the sync of both kinds, each with a line on
// the terminal. Never ends the program: a failure is reported and the
// organizer goes on. A short line of what changed for the main screen ("" when
// nothing did or the sync did not run).
std::string SyncAroundWindow(bool atStart);

}  // namespace itemsync
