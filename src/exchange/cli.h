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

}  // namespace exchange
