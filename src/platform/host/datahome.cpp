/*
 * Chooses the directory a program works in and makes it the current one, so that relative file
 * names fall there. EnterChosenDirectory obeys the command line, UseHomeWhenNoDataHere serves runs
 * without those options, and both move through EnterDataDirectory, where an empty string means
 * success.
 */
#include "platform/host/datahome.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/host/files.h"
#include "platform/host/hostfile.h"

namespace plat {

std::string DefaultDataHome() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("DKWARD_HOME"); dir != nullptr && *dir != '\0') return dir;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/deskward";
  return {};
}

std::string EnterDataDirectory(const std::string& dir, bool make) {
  if (dir.empty()) return "no directory named";
  std::error_code ec;
  if (make) std::filesystem::create_directories(dir, ec);
  // Stays clear when make is false; a missing directory is then reported by ChangeDirectory below.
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
    RecoverDataDirectory(".");
    return true;
  }
  const std::string why = EnterDataDirectory(dir, make);
  if (why.empty()) {
    // Must follow the move, since "." has to mean the chosen directory.
    RecoverDataDirectory(".");
    return true;
  }
  std::fprintf(stderr, "%s: cannot work in '%s': %s\n", program, dir.c_str(), why.c_str());
  return false;
}

bool UseHomeWhenNoDataHere(const CmdLine& line, const char* program, const std::vector<std::string>& names,
                           bool make) {
  if (line.Has(kDataDirOption.name) || line.Has(kHomeOption.name)) return false;
  // One data file found here is enough to stay.
  for (const std::string& name : names)
    if (!FindEntryAnyCase(name).empty()) return false;
  const std::string home = DefaultDataHome();
  if (home.empty()) return false;
  std::error_code ec;
  // Noted before the move, for the message at the end.
  const std::string here = CurrentDirectory();
  // Compares the directories themselves, so another spelling or a link to home counts as being
  // there already. A home that does not exist yet gives false and goes on to be made.
  if (std::filesystem::equivalent(here, home, ec)) return false;
  if (!make && !std::filesystem::is_directory(home, ec)) return false;
  if (!EnterDataDirectory(home, make).empty()) return false;
  std::fprintf(stderr, "%s: no data files in %s; working in %s (--data-dir . works here)\n", program,
               here.c_str(), home.c_str());
  return true;
}

}  // namespace plat
