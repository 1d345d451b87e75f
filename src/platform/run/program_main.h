// The common start of every program: its command line, then its work.
#pragma once
#include "platform/core/cmdline.h"

namespace plat {

// Reads the command line. After --help, --version or a mistake the program
// ends at once; otherwise it enters the data directory the options chose
// (see datahome.h) and runs `body`. The result is the exit code: body's, or
// that of the run-time error that unwound it.
using ProgramBody = int (*)(const CmdLine& line);
int RunMain(int argc, char** argv, const CmdUsage& usage, ProgramBody body);

}  // namespace plat
