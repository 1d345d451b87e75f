// The pieces of a command line that the exchange tools share.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/cmdline.h"

namespace exchange {

// Prints what the parse left to print (help, version, a mistake) on `out`
// and `err` and returns its exit code.
int FinishOn(const plat::CmdLine& line, std::FILE* out, std::FILE* err);

// "export or import" on `err`, with the pointer to --help; returns 2.
int UsageMistake(const char* program, std::FILE* err);

// Reads the file named on the command line (before the data directory is
// entered, so that a relative name means what the user typed).
bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err);

// Each line on `to`, after `prefix`.
void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix);

}  // namespace exchange
