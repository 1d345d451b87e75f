#include "platform/host/datahome.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/host/files.h"

namespace plat {

std::string DefaultDataHome() {
  if (const char* dir = std::getenv("DKWARD_HOME"); dir != nullptr && *dir != '\0') return dir;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/deskward";
  return {};
}

std::string EnterDataDirectory(const std::string& dir, bool make) {
  if (dir.empty()) return "no directory named";
  std::error_code ec;
  if (make) std::filesystem::create_directories(dir, ec);
  if (ec) return ec.message();
  if (!ChangeDirectory(dir)) return std::strerror(errno);
  return {};
}

}  // namespace plat

namespace plat {

const CmdOption kDataDirOption = {"data-dir", 'd', "DIR",
                                  "work in DIR (made when missing) instead of the current directory"};
const CmdOption kHomeOption = {"home", 0, nullptr, "work in $DKWARD_HOME, else ~/deskward (made when missing)"};

bool EnterChosenDirectory(const CmdLine& line, const char* program, bool make) {
  std::string dir;
  if (line.Has(kDataDirOption.name)) {
    dir = line.Value(kDataDirOption.name);
  } else if (line.Has(kHomeOption.name)) {
    dir = DefaultDataHome();
    if (dir.empty()) {
      std::fprintf(stderr, "%s: --home needs DKWARD_HOME or HOME to be set\n", program);
      return false;
    }
  } else {
    return true;
  }
  const std::string why = EnterDataDirectory(dir, make);
  if (why.empty()) return true;
  std::fprintf(stderr, "%s: cannot work in '%s': %s\n", program, dir.c_str(), why.c_str());
  return false;
}

}  // namespace plat
