// A command line of the user's settings run by the host's shell.
#pragma once
#include <string>

namespace plat {

// Runs `line` with /bin/sh -c on the inherited terminal and waits for it.
// Its exit status; -1 with `error` set when it could not be started or was
// ended by a signal.
int RunHostCommand(const std::string& line, std::string& error);

}  // namespace plat
