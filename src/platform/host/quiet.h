// Standard error silenced for a while: for libraries that print warnings of
// their own, which mean nothing to the user of a command-line tool.
#pragma once

namespace plat {

// While one lives, what is written to file descriptor 2 goes nowhere.
struct QuietStderr {
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  int saved = -1;
};

}  // namespace plat
