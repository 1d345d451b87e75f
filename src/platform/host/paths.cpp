#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/host/files.h"

// The installed data directory as seen from the installed programs' directory,
// so that the package works from whatever prefix it was installed to.
#ifndef DK_DATADIR_FROM_BIN
#define DK_DATADIR_FROM_BIN "../share/deskward"
#endif

namespace plat {

std::string ProgramDir() {
  if (const char* dir = std::getenv("DKWARD_PROGRAM_DIR"); dir != nullptr && *dir != '\0') return dir;
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string DataDir() {
  if (const char* dir = std::getenv("DKWARD_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  return ProgramDir() + "/" DK_DATADIR_FROM_BIN;
}

}  // namespace plat
