// Rescue files: when a save fails, what the user typed is written as plain
// UTF-8 text to a place that can still be written, before the program ends
// with its run-time error report.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat::rescue {

// A record's text (code page 437 lines) under its number.
using Piece = std::pair<std::uint32_t, std::string>;

// Where rescue files go first: $XDG_STATE_HOME/deskward/rescue, the state
// directory being ~/.local/state when the variable is unset; "" without either.
std::string PrimaryDirectory();

// Writes the records of `file` into a new rescue file (named after the file and
// the time) in PrimaryDirectory(), else in the system's temporary directory
// ($TMPDIR, else /tmp). The path of the file, or "" when neither would take it.
std::string Keep(const std::string& file, const std::vector<Piece>& records);

// The line the run-time error report adds for a rescue file of that path
// ("" when none could be written).
std::string ReportLine(const std::string& path);

}  // namespace plat::rescue
