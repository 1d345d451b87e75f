// The small command-line reader the exchange tools share.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace exchange {

struct CliOption {
  const char* name;   // "--from"
  bool takesValue;
  std::string value;  // the value, or "1" for a flag given
};

// Reads argv from `first` into `options` (long options, with "=value" or the
// next argument) and `operands`. False, with the reason on `err`, for an
// unknown option or a missing value.
bool ReadOptions(int argc, char** argv, int first, std::vector<CliOption>& options,
                 std::vector<std::string>& operands, const char* program, std::FILE* err);

// The value of option `name`, "" when it was not given.
std::string OptionValue(const std::vector<CliOption>& options, const char* name);

// Enters `dir` when one is given; false, with the reason on `err`, when it
// cannot be entered.
bool EnterDataDir(const std::string& dir, const char* program, std::FILE* err);

// Reads the file named on the command line (before the data directory is
// entered, so that a relative name means what the user typed).
bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err);

}  // namespace exchange
