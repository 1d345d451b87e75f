// The start every companion program shares: the terminal taken over for its
// screens and given back however the program ends.
#pragma once

namespace companions {

// Runs `screens` on the terminal and returns its exit code; 1 with a message
// on standard error when standard input and output are not a terminal.
int RunOnTerminal(const char* program, int (*screens)());

}  // namespace companions
