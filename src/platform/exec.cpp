// Placeholder until program execution lands.
#include "platform/exec.h"

namespace plat {
std::uint16_t RunProgram(const std::string&, const std::string&) { return 2; }
std::uint16_t RunCommand(const std::string&) { return 98; }
std::uint16_t RunShell() { return 98; }
std::string FindProgram(const std::string&, std::uint16_t& result) { result = 2; return {}; }
}  // namespace plat
