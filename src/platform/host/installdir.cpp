#include "platform/host/installdir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/core/exitcode.h"
#include "platform/host/files.h"
#include "platform/host/hostio.h"
#include "platform/host/settings.h"

namespace plat {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entry of the open directory spelled like `name` in any case.
std::string EntryIn(int dirFd, const std::string& name) {
  return MatchEntry("/proc/self/fd/" + std::to_string(dirFd), name);
}

// Whether the symbolic link `name` of the open directory may be followed:
// not when it lies in a shared directory with the sticky bit and belongs to
// neither the user nor the directory's owner (someone else's link in /tmp).
bool MayFollow(int dirFd, const std::string& name) {
  struct stat link{}, dir{};
  if (fstatat(dirFd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) return false;
  if (fstat(dirFd, &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Opens the entry of `dirFd` named like `part` as a directory: a plain one,
// or a link to one that may be followed; -1 when there is none.
int OpenPart(int dirFd, const std::string& part) {
  const std::string found = EntryIn(dirFd, part);
  if (found.empty()) return -1;
  const int fd = openat(dirFd, found.c_str(), kDirFlags);
  if (fd >= 0 || !MayFollow(dirFd, found)) return fd;
  return openat(dirFd, found.c_str(), kDirFlags & ~O_NOFOLLOW);
}

// Copies the whole of `in` to `out`; 0 or the host errno.
int CopyBytes(int in, int out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (const int err = hostio::WriteWhole(out, buf, static_cast<std::size_t>(n)); err != 0) return err;
  }
}

// A new, empty file beside `name` in the directory; -1 when none can be made.
int NewTempFile(int dirFd, const std::string& name, std::string& tmp, int& err) {
  static std::atomic<unsigned> serial{0};
  for (int tries = 0; tries < 100; ++tries) {
    tmp = "." + name + ".dkinstall-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    const int fd = openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  err = errno;
  return -1;
}

}  // namespace

bool DriveReady(int drive) {
  if (drive < 0 || drive >= 26) return false;
  const std::string& root = Config().drives[drive];
  struct stat st{};
  return !root.empty() && stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OpenTargetDir(int drive, const std::vector<std::string>& parts, TargetDir& target) {
  target.fd = -1;
  if (drive < 0 || drive >= 26) return false;
  const std::string& root = Config().drives[drive];
  if (root.empty()) return false;
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t i = 0; fd >= 0 && i < parts.size(); ++i) {
    if (i + 1 == parts.size() && EntryIn(fd, parts[i]).empty()) mkdirat(fd, parts[i].c_str(), 0777);
    const int next = OpenPart(fd, parts[i]);
    close(fd);
    fd = next;
  }
  target.fd = fd;
  return fd >= 0;
}

void CloseTargetDir(TargetDir& target) {
  if (target.fd >= 0) close(target.fd);
  target.fd = -1;
}

std::string TargetEntry(const TargetDir& target, const std::string& name) {
  return target.fd < 0 ? std::string() : EntryIn(target.fd, name);
}

int CopyIntoTarget(const TargetDir& target, const std::string& source, const std::string& name) {
  const int in = hostio::OpenRegular(source, O_RDONLY);  // a FIFO of the name does not stop the copy
  if (in < 0) return DosErrorFromErrno(errno);
  struct stat ss{};
  int err = 0;
  if (fstat(in, &ss) != 0) err = errno;
  else if (!S_ISREG(ss.st_mode)) err = EACCES;
  std::string dest = TargetEntry(target, name);
  if (dest.empty()) dest = name;
  struct stat ds{};
  if (err == 0 && fstatat(target.fd, dest.c_str(), &ds, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(ds.st_mode)) err = EACCES;
    else if (ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) {
      close(in);
      return 0;  // the file itself: already in place
    }
  }
  std::string tmp;
  const int out = err == 0 ? NewTempFile(target.fd, dest, tmp, err) : -1;
  if (out >= 0) {
    err = CopyBytes(in, out);
    if (err == 0 && fchmod(out, ss.st_mode & 0777) != 0) err = errno;
    if (err == 0 && fsync(out) != 0) err = errno;
    if (close(out) != 0 && err == 0) err = errno;
    if (err == 0 && renameat(target.fd, tmp.c_str(), target.fd, dest.c_str()) != 0) err = errno;
    if (err != 0) unlinkat(target.fd, tmp.c_str(), 0);
  }
  close(in);
  return err == 0 ? 0 : DosErrorFromErrno(err);
}

bool EnterTargetDir(const TargetDir& target) { return target.fd >= 0 && fchdir(target.fd) == 0; }

std::vector<std::string> CurrentDirBelow(int drive) {
  std::vector<std::string> parts;
  if (drive < 0 || drive >= 26) return parts;
  const std::string& root = Config().drives[drive];
  const std::string cwd = CurrentDirectory();
  if (root.empty() || cwd.compare(0, root.size(), root) != 0) return parts;
  if (cwd.size() > root.size() && cwd[root.size()] != '/' && root != "/") return parts;
  std::size_t at = root.size();
  while (at < cwd.size()) {
    if (cwd[at] == '/') {
      ++at;
      continue;
    }
    const std::size_t end = cwd.find('/', at);
    parts.push_back(cwd.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? cwd.size() : end;
  }
  return parts;
}

}  // namespace plat
