/*
 * Wraps the host's calls for writing, opening, flushing, removing and truncating so that signals
 * and partial writes stay hidden from callers. The calls that change the disk first ask the fault
 * injector for an error and return it in place of the real work, except that a write may first put
 * down part of its bytes. They return an errno value directly, which DosWriteError can turn into a
 * run-time error number; the two open functions return a descriptor, or -1 with errno set.
 */
#include "platform/host/hostio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/exitcode.h"
#include "platform/host/faults.h"

namespace plat::hostio {

int WriteWhole(int fd, const void* data, std::size_t len, off_t at) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  // Each pass writes what is left: with len 10 and a first write taking 4, the next asks for 6
  // bytes at at + 4. A pass after a short write or a signal consults the injector again.
  while (done < len) {
    if (const int injected = faults::NextWriteFault(); injected != 0) {
      // A failing disk may take part of the bytes first.
      const std::size_t part = (len - done) / 2;
      if (part > 0) {
        faults::BeforeWrite(fd, bytes + done, part, at < 0 ? -1 : at + static_cast<off_t>(done));
        const ssize_t taken = at < 0 ? ::write(fd, bytes + done, part) : ::pwrite(fd, bytes + done, part, at + static_cast<off_t>(done));
        (void)taken;  // what it took does not matter: the write fails
      }
      return injected;
    }
    faults::BeforeWrite(fd, bytes + done, len - done, at < 0 ? -1 : at + static_cast<off_t>(done));
    const ssize_t w = at < 0 ? ::write(fd, bytes + done, len - done)
                             : ::pwrite(fd, bytes + done, len - done, at + static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this return, a write that keeps taking nothing would loop forever.
    if (w == 0) return ENOSPC;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

int OpenRegular(const std::string& path, int flags) {
  int fd;
  do {
    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end.
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which may itself change errno; a failed fstat is reported as EACCES
    // too.
    errno = EACCES;
    return -1;
  }
  // Reads and writes of a regular file never wait anyway; the flag goes so
  // that nothing later sees EAGAIN.
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

int CreateExclusive(const std::string& path, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int SyncData(int fd) {
  if (const int injected = faults::NextWriteFault(); injected != 0) return injected;
  while (::fdatasync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  faults::AfterSync(fd);
  return 0;
}

void StartWriteBack(int fd, off_t at, std::size_t len) {
  (void)::sync_file_range(fd, at, static_cast<off_t>(len), SYNC_FILE_RANGE_WRITE);  // a hint: a refusal changes nothing
}

int SyncDirectory(const std::string& dir) {
  if (const int injected = faults::NextWriteFault(); injected != 0) return injected;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;  // nothing left to flush
  int err = 0;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot flush a directory; their entries need none.
    if (errno != EINVAL && errno != ENOTSUP) err = errno;
    break;
  }
  ::close(fd);
  return err;
}

int Remove(const std::string& path) {
  if (const int injected = faults::NextWriteFault(); injected != 0) return injected;
  // An entry already gone counts as removed, so repeating a removal succeeds.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  return 0;
}

int Truncate(int fd, off_t size) {
  if (const int injected = faults::NextWriteFault(); injected != 0) return injected;
  // Told once, outside the loop, so a retry after a signal is not announced again.
  faults::BeforeTruncate(fd, size);
  while (::ftruncate(fd, size) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.dat" the cut below would give an empty string, not the root; "d/a.dat" gives "d".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int DosWriteError(int err) { return err == EIO ? kErrDiskWrite : DosErrorFromErrno(err); }

}  // namespace plat::hostio
