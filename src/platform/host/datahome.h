// The user's data directory: where the organizer keeps its data files when it
// is not started from a directory of the user's choosing.
#pragma once
#include <string>
#include <vector>

#include "platform/core/cmdline.h"

namespace plat {

// $DKWARD_HOME, else ~/deskward ("" when neither it nor HOME is set).
std::string DefaultDataHome();

// Makes `dir` (with any missing parents; not when `make` is false) and makes
// it the current directory. "" when done, else the host's reason.
std::string EnterDataDirectory(const std::string& dir, bool make = true);

// The options of every program that works on the data files.
extern const CmdOption kDataDirOption;  // --data-dir=DIR, -d DIR
extern const CmdOption kHomeOption;     // --home: DefaultDataHome()

// Enters the directory those options ask for (--data-dir wins over --home),
// made when missing unless `make` is false (a program that only reads).
// True when none was asked for or it was entered; else false after a
// message on standard error.
bool EnterChosenDirectory(const CmdLine& line, const char* program, bool make = true);

// A program started with neither --data-dir nor --home, in a directory that
// holds none of the data files `names` (any letter case), works in
// DefaultDataHome() instead (made when missing, unless `make` is false; then
// only one that exists is used), with a line on standard error saying so.
// True when it moved there.
bool UseHomeWhenNoDataHere(const CmdLine& line, const char* program, const std::vector<std::string>& names,
                           bool make = true);

}  // namespace plat
