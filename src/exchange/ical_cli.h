// dkical's command line.
#pragma once
#include <cstdio>

namespace exchange {

// dkical export [--from DATE] [--to DATE] [--data-dir DIR]
// dkical import [--dry-run] [--data-dir DIR] FILE.ics
// Exit code 0 done, 1 a file that cannot be read, 2 a usage error.
int IcalMain(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace exchange
