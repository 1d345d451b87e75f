/*
 * Wraps the process-wide working directory; a path that cannot be read or exceeds the buffer comes
 * back empty.
 */
#include <unistd.h>

#include <string>

#include "platform/host/files.h"

namespace plat {

std::string CurrentDirectory() {
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return {};
  return buf;
}

bool ChangeDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

}  // namespace plat
