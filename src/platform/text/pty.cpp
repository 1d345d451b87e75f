/*
 * Runs a program on a pseudo-terminal of its own and keeps track of it and its descendants.
 * SpawnOnPty fills a PtyChild with both ends of the terminal, the process and its session, and the
 * other calls work on that record. PtyChildEnded reaps the child and clears its pid, while the
 * session number stays, so processes the child left behind can still be found through /proc and
 * signalled. HangUp closes the terminal and signals the session; ClosePty only releases
 * descriptors.
 */
#include "platform/text/pty.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Marks the descriptor as closed, so a second call does nothing and cannot close a reused number.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Gives -1 where the system call is not available, so callers must be able to do without it.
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

// The processes of session `sid` that have not ended, from /proc.
std::vector<int> SessionMembers(int sid) {
  std::vector<int> members;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return members;
  while (const dirent* e = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // Only the entries named entirely by a number are processes.
    if (pid <= 0 || *end != '\0') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    std::FILE* f = std::fopen(path, "re");
    // A process may end between the directory read and this open; it is simply passed over.
    if (f == nullptr) continue;
    char line[1024];
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!got) continue;
    // "pid (name) state ppid pgrp session ...": the name may hold anything.
    const char* close = std::strrchr(line, ')');
    // Reading starts after the last ')': in "12 (a) b) S 1 12 12" the name is "a) b", and state S,
    // parent 1, group 12 and session 12 follow.
    char state = 0;
    int ppid = 0, pgrp = 0, session = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %d %d %d", &state, &ppid, &pgrp, &session) != 4) continue;
    // A zombie has ended and only waits to be reaped, so it does not keep the session alive.
    if (session == sid && state != 'Z' && state != 'X') members.push_back(static_cast<int>(pid));
  }
  closedir(proc);
  return members;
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
    // Saved first, since close may change errno.
    const int err = errno;
    CloseFd(child.master);
    return err;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // Pixel sizes count 8 by 14 per cell: 80 by 25 gives 640 by 350.
  size.ws_xpixel = static_cast<unsigned short>(cols * 8);
  size.ws_ypixel = static_cast<unsigned short>(rows * 14);
  ioctl(child.master, TIOCSWINSZ, &size);
  // While this end is held here, the master does not report a hang-up merely because the child has
  // closed its own.
  child.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Reads and writes on the master return at once with EAGAIN instead of waiting for the child.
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
  // Signals ignored or blocked in this program would otherwise stay so in the child.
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
  // A session takes the number of the process that created it, here the child.
  child.session = pid;
  child.pidfd = OpenPidFd(pid);
  return 0;
}

bool PtyChildEnded(PtyChild& child) {
  if (child.pid < 0) return true;
  int status = 0;
  const pid_t got = waitpid(child.pid, &status, WNOHANG);
  // Any other failure, such as no such child, counts as ended, so a caller that polls does not
  // wait for ever.
  if (got == 0 || (got < 0 && errno == EINTR)) return false;
  child.pid = -1;
  CloseFd(child.pidfd);
  return true;
}

// Reaches the child's group, the child and then each member of its session, so one process can get
// the signal more than once.
void SignalSession(const PtyChild& child, int sig) {
  if (child.pid > 0) {
    kill(-child.pid, sig);
    kill(child.pid, sig);  // in case it left its own process group
  }
  if (child.session <= 0) return;
  for (const int member : SessionMembers(child.session)) kill(member, sig);
}

bool SessionLives(const PtyChild& child) {
  // Holds until PtyChildEnded has reaped the child, even if it has already exited.
  if (child.pid > 0) return true;
  return child.session > 0 && !SessionMembers(child.session).empty();
}

// The pid is kept, so PtyChildEnded can still reap the child afterwards.
void HangUp(PtyChild& child) {
  CloseFd(child.slave);
  CloseFd(child.master);
  SignalSession(child, SIGHUP);
  SignalSession(child, SIGCONT);  // a stopped program must see the hang-up too
}

// Neither signals nor waits for the child.
void ClosePty(PtyChild& child) {
  CloseFd(child.slave);
  CloseFd(child.master);
  CloseFd(child.pidfd);
}

}  // namespace plat
