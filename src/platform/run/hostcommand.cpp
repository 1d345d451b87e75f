// Host commands of the settings.
#include "platform/run/hostcommand.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace plat {

// The shell starts even when `line` names no program; its own status for that, 127, then comes
// back as an ordinary exit status with `error` untouched.
int RunHostCommand(const std::string& line, std::string& error) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  pid_t pid;
  const int err = ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
  if (err != 0) {
    error = std::string("cannot start /bin/sh: ") + std::strerror(err);
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // Only an interrupted wait is repeated; any other failure would repeat for ever.
    if (errno != EINTR) {
      error = std::string("cannot wait for the command: ") + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = std::string("ended by signal ") + std::to_string(WTERMSIG(status));
  return -1;
}

}  // namespace plat
