// The program's own state between runs, kept apart from the data files in
// $XDG_STATE_HOME/deskward (else ~/.local/state/deskward).
#pragma once
#include <string>

namespace plat {

// The state directory; "" when neither XDG_STATE_HOME nor HOME is set.
std::string StateHome();

// Reads the file `name` of the state directory, never waiting on it. A
// missing file reads as empty. False with `error` set to a one-line reason
// when something else stands there (a FIFO, a directory, a device), or it
// cannot be read or is larger than `limit` bytes.
bool ReadStateFile(const std::string& name, std::string& out, std::size_t limit, std::string& error);

// Writes the file `name` of the state directory (made when missing) as a
// whole: a reader finds the old bytes or the new ones. Whatever else than a
// directory stood in its place is replaced. False with `error` set when it
// cannot be written; the old file is then unchanged.
bool WriteStateFile(const std::string& name, const std::string& bytes, std::string& error);

}  // namespace plat
