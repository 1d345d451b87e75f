// Read-only record reading over the host's files.
#include "platform/host/readonly.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/host/files.h"

namespace plat {

bool ReadRecordsReadOnly(const std::string& name, std::uint32_t recordSize, const RecordVisitor& visit,
                         std::string& error) {
  const std::string path = ResolveName(name);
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
    for (; have - at >= recordSize && more; at += recordSize) more = visit(n++, buf.data() + at);
    if (!more) break;
    std::memmove(buf.data(), buf.data() + at, have - at);
    have -= at;
    if (got == 0) break;
  }
  ::close(fd);
  return ok;
}

}  // namespace plat
