// What the terminal writes to the text screen, and how a program is run on
// it. Only the platform layer sees this.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/textscreen.h"

namespace plat::text {

void SetCell(int row, int col, Cell cell);
void SetCursor(int row, int col, bool visible);
void Touch();

// Runs `file` with `args` and `env` on a pseudo-terminal of 80x25 whose
// screen is this text screen and whose keyboard is the back end's, until the
// program has ended. Returns 0, or the errno of a failed start.
int RunOnTextScreen(const std::string& file, const std::vector<std::string>& args,
                    std::vector<std::string> env);

}  // namespace plat::text
