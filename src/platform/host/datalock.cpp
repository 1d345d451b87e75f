/*
 * Keeps at most one flock per process, on a lock file in the current directory, with its
 * descriptor and path in lockFd and lockPath. TakeWritersLock does the work, and an empty string
 * from it means go ahead, even where a parent holds the lock instead. HoldWritersLockForRun also
 * puts the path in the environment, where HeldByParent finds it in a child; ReleaseWritersLock
 * undoes both.
 */
#include "platform/host/datalock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/files.h"

namespace plat {

namespace {

int lockFd = -1;           // the open lock file while this process holds it
std::string lockPath;      // its absolute path
// Set only when this process wrote the variable itself, so that a name inherited from a parent is
// not removed on release.
bool namedForChildren = false;

std::string LockPathHere() {
  std::string dir = CurrentDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + kWritersLockName;
}

// Compares device and inode, so two spellings of one path match. A file that is missing matches
// nothing.
bool SameFile(const char* a, const char* b) {
  struct stat sa{}, sb{};
  if (::stat(a, &sa) != 0 || ::stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when the program that started this one holds the lock of `path`.
bool HeldByParent(const std::string& path) {
  const char* named = std::getenv(kWritersLockVariable);
  return named != nullptr && *named != '\0' && SameFile(named, path.c_str());
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A lock file in the root has its slash at 0, where the plain substr would give an empty name.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name of the program that holds the lock on `fd`'s file, from the
// host's table of locks; "" when it cannot be told.
std::string HolderOf(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return {};
  char id[64];
  // Spelled as the table spells it: device 8:1 with inode 5678 becomes "08:01:5678".
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::FILE* locks = std::fopen("/proc/locks", "r");
  if (locks == nullptr) return {};
  char line[256];
  long pid = 0;
  while (pid == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    char kind[16], dev[64];
    long p = 0;
    // A process still waiting for the lock has "->" before the kind, so its line fails to match
    // and only the holder's counts.
    if (std::sscanf(line, "%*s %15s %*s %*s %ld %63s", kind, &p, dev) == 3 && std::strcmp(kind, "FLOCK") == 0 &&
        std::strcmp(dev, id) == 0)
      pid = p;
  }
  std::fclose(locks);
  if (pid <= 0) return {};
  std::FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r");
  if (comm == nullptr) return {};
  std::string name;
  if (std::fgets(line, sizeof line, comm) != nullptr) name = line;
  std::fclose(comm);
  name.erase(name.find_first_of("\n") == std::string::npos ? name.size() : name.find_first_of("\n"));
  return name;
}

}  // namespace

std::string TakeWritersLock(LockWait wait) {
  const std::string path = LockPathHere();
  if (lockFd >= 0 && lockPath == path) return {};
  // Goes before HeldByParent, because it also removes a variable set by this process, which could
  // otherwise pass for a parent's.
  ReleaseWritersLock();
  if (HeldByParent(path)) return {};
  // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep it
  // held after this one closed its own.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no write access, so an existing file opened for reading serves as well.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};  // no lock file can be made: nothing can be written here either
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return {};
    }
    if (wait == LockWait::kRefuse) {
      const std::string holder = HolderOf(fd);
      ::close(fd);
      const std::string dir = DirectoryOf(path);
      if (holder.empty() || holder == "dkward") return "the organizer is open on " + dir + "; close it, or use --wait";
      return holder + " is writing in " + dir + "; try again, or use --wait";
    }
    // Blocks until the holder lets go; a signal breaks it off with EINTR, and the loop tries again
    // from the top.
    if (::flock(fd, LOCK_EX) == 0) break;
    if (errno != EINTR) {
      ::close(fd);
      return {};
    }
  }
  lockFd = fd;
  lockPath = path;
  return {};
}

void ReleaseWritersLock() {
  if (namedForChildren) {
    ::unsetenv(kWritersLockVariable);
    namedForChildren = false;
  }
  if (lockFd < 0) return;
  ::flock(lockFd, LOCK_UN);
  ::close(lockFd);
  lockFd = -1;
  lockPath.clear();
}

void HoldWritersLockForRun() {
  const std::string path = LockPathHere();
  // Under a parent's lock the inherited variable is left in place, so programs started from here
  // find it too.
  const bool underParent = HeldByParent(path);
  // With kWait the result is empty on every path, so lockFd tells whether the lock was taken.
  TakeWritersLock(LockWait::kWait);
  if (!underParent && lockFd >= 0) {
    ::setenv(kWritersLockVariable, lockPath.c_str(), 1);
    namedForChildren = true;
  }
}

const CmdOption kWaitOption = {"wait", 0, nullptr, "wait while the organizer is open on the directory instead of refusing"};

bool LockForWriting(const char* program, bool wait, std::FILE* err) {
  const std::string why = TakeWritersLock(wait ? LockWait::kWait : LockWait::kRefuse);
  if (why.empty()) return true;
  std::fprintf(err, "%s: %s\n", program, why.c_str());
  return false;
}

// Judged by the directory that is current now: after a move elsewhere, a lock still held on the
// old one gives false.
bool WritersLockHeld() {
  const std::string path = LockPathHere();
  return (lockFd >= 0 && lockPath == path) || HeldByParent(path);
}

}  // namespace plat
