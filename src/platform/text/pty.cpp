#include "platform/text/pty.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int OpenPidFd(int pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  return static_cast<int>(fd);
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

int SpawnOnPty(const std::string& file, const std::vector<std::string>& args,
               const std::vector<std::string>& env, int rows, int cols, PtyChild& child) {
  child = PtyChild{};
  child.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (child.master < 0) return errno;
  char name[128];
  if (grantpt(child.master) != 0 || unlockpt(child.master) != 0 ||
      ptsname_r(child.master, name, sizeof name) != 0) {
    const int err = errno;
    CloseFd(child.master);
    return err;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_xpixel = static_cast<unsigned short>(cols * 8);
  size.ws_ypixel = static_cast<unsigned short>(rows * 14);
  ioctl(child.master, TIOCSWINSZ, &size);
  child.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  fcntl(child.master, F_SETFL, fcntl(child.master, F_GETFL) | O_NONBLOCK);

  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // The child starts a session of its own; opening the pty there makes it
  // the session's controlling terminal, so Ctrl+C typed on it reaches the
  // child and closing it hangs the session up.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, name, O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigfillset(&defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const bool search = file.find('/') == std::string::npos;
  const int err = search ? posix_spawnp(&pid, file.c_str(), &actions, &attr, argv.data(), envp.data())
                         : posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    CloseFd(child.slave);
    CloseFd(child.master);
    return err;
  }
  child.pid = pid;
  child.pidfd = OpenPidFd(pid);
  return 0;
}

bool PtyChildEnded(PtyChild& child) {
  if (child.pid < 0) return true;
  int status = 0;
  const pid_t got = waitpid(child.pid, &status, WNOHANG);
  if (got == 0 || (got < 0 && errno == EINTR)) return false;
  child.pid = -1;
  CloseFd(child.pidfd);
  return true;
}

void SignalSession(const PtyChild& child, int sig) {
  if (child.pid <= 0) return;
  kill(-child.pid, sig);
  kill(child.pid, sig);  // in case it left its own process group
}

void HangUp(PtyChild& child) {
  CloseFd(child.slave);
  CloseFd(child.master);
  SignalSession(child, SIGHUP);
  SignalSession(child, SIGCONT);  // a stopped program must see the hang-up too
}

void ClosePty(PtyChild& child) {
  CloseFd(child.slave);
  CloseFd(child.master);
  CloseFd(child.pidfd);
}

}  // namespace plat
