// Shared by the parts of program execution. Only the platform layer sees it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat::exec {

char UpperChar(char c);
bool SameNoCase(const std::string& a, const std::string& b);
bool IsDir(const std::string& path);
bool IsFile(const std::string& path);
std::string Join(const std::string& dir, const std::string& name);
// The entry of `dir` spelled like `name` without regard to case and of the
// wanted kind.
bool FindEntry(const std::string& dir, const std::string& name, bool wantDir, std::string& found);

// Starts `file` (searched on PATH when it has no '/') with `args` and waits
// until it has ended: on the text screen while graphics mode is off and the
// back end can show it, else with the inherited terminal.
std::uint16_t RunAndWait(const std::string& file, const std::vector<std::string>& args);
// Set by UseInheritedTerminal.
extern bool inheritedOnly;

// The backup's "copy PATTERN X:\" carried out here, without a shell; false
// when the line is not of that form.
bool RunDriveCopy(const std::string& line);

}  // namespace plat::exec
