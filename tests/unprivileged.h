// Runs a piece of a test as an ordinary user. Root never sees "access
// denied"; this forks, drops to the unprivileged user nobody (when running as
// root; an ordinary user stays itself) and runs `body` in the child, whose
// standard error is collected. Under root the directory the test is in is
// opened up for reading.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace dktest {

struct ChildResult {
  int code;         // the child's exit code; -1 when it died or could not start
  std::string err;  // what it wrote to standard error
};

inline ChildResult RunAsNobody(const std::function<int()>& body) {
  // Only nobody needs the directory opened up; an ordinary user runs as itself
  // and keeps the modes the test set.
  if (geteuid() == 0) chmod(".", 0755);
  int fds[2];
  if (pipe(fds) != 0) return {-1, "no pipe"};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {-1, "no fork"};
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    int code = 127;
    try {
      code = body();
    } catch (...) {
      code = 125;
    }
    std::fflush(nullptr);
    _exit(code);
  }
  close(fds[1]);
  std::string err;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace dktest
