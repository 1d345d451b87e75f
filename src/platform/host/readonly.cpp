// Read-only record reading over the host's files.
#include "platform/host/readonly.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstring>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/hostio.h"

namespace plat {

bool ReadRecordsReadOnly(const std::string& name, std::uint32_t recordSize, const RecordVisitor& visit,
                         std::string& error) {
  const std::string path = ResolveName(name);
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before the check below could
  // refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = name + ": not a regular file";
    ::close(fd);
    return false;
  }
  constexpr std::uint32_t kBatch = 64;  // records per read
  // `recordSize` must be above 0, as the loop below advances by it.
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(recordSize) * kBatch);
  std::size_t have = 0;
  std::uint32_t n = 0;
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buf.data() + have, buf.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = name + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    have += static_cast<std::size_t>(got);
    std::size_t at = 0;
    bool more = true;
    // With records of 100 bytes, a read of 250 visits two and moves the last 50 to the front,
    // where the next read continues them.
    for (; have - at >= recordSize && more; at += recordSize) more = visit(n++, buf.data() + at);
    // A stop asked for by the visitor is still a success.
    if (!more) break;
    std::memmove(buf.data(), buf.data() + at, have - at);
    have -= at;
    // What remains is less than one record, so the buffer had room and 0 can only mean the end of
    // the file.
    if (got == 0) break;
  }
  ::close(fd);
  return ok;
}

std::string FileVersion(const std::string& name, bool& settled) {
  settled = false;
  struct stat st {};
  if (::stat(ResolveName(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Both times count, because a program can set the modification time back but the change time
  // still moves. A time in the future is not settled.
  settled = now.tv_sec - st.st_mtim.tv_sec >= 2 && now.tv_sec - st.st_ctim.tv_sec >= 2;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

bool ReadRecordAt(const std::string& name, std::uint32_t recordSize, std::uint32_t n, std::uint8_t* out,
                  std::string& error) {
  const int fd = hostio::OpenRegular(ResolveName(name), O_RDONLY);
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  std::size_t have = 0;
  // Widened before multiplying, so a high record number does not overflow 32 bits.
  const off_t at = static_cast<off_t>(n) * recordSize;
  while (have < recordSize) {
    const ssize_t got = ::pread(fd, out + have, recordSize - have, at + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = name + ": " + std::strerror(errno);
    // At the end of the file `error` stays untouched, which tells a missing record from a failed
    // read. `out` may then be partly filled.
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return have == recordSize;
}

}  // namespace plat
