// Command lines of the programs: GNU-style options, --help and --version.
// A program lists its options in a table; a new option is a new row.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct CmdOption {
  const char* name;        // the long name, without "--"
  char letter;             // the short name; 0 for none
  const char* argName;     // shown in the help; nullptr when it takes no argument
  const char* help;
};

struct CmdUsage {
  const char* program;     // as named in messages and the help
  const char* synopsis;    // after the program's name in the usage line
  const char* about;       // the paragraph below the usage line
  std::vector<CmdOption> options;  // --help and --version are always there
  int maxArgs = 0;         // arguments after the options
};

struct CmdLine {
  // -1 when the program goes on; else the exit code to end with at once
  // (0 after --help or --version, 2 after a mistake), with `out` and `err`
  // holding what to print first.
  int exitCode = -1;
  std::string out, err;
  std::vector<std::pair<std::string, std::string>> given;  // option name, argument
  std::vector<std::string> args;

  bool Has(const std::string& name) const;
  // The argument of the last use of the option; "" when it was not given.
  std::string Value(const std::string& name) const;
};

CmdLine ParseCommandLine(int argc, char** argv, const CmdUsage& usage);

// Prints what ParseCommandLine left to print and returns its exit code.
int FinishCommandLine(const CmdLine& line);

// The version line every program shows.
extern const char* const kVersionLine;

}  // namespace plat
