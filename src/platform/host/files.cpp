// Data files on the host: case-blind name lookup in a directory, whole-file
// reads, and record channels whose writes never leave a torn record.
#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/exitcode.h"
#include "platform/host/faults.h"
#include "platform/host/hostio.h"

namespace plat {

int ioStatus = 0;

int IoResult() {
  const int r = ioStatus;
  ioStatus = 0;
  return r;
}

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const std::string& b) {
  std::size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size() || AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return i == b.size();
}

// Byte offset of record n, or -1 when it is beyond what the host can address.
off_t RecordOffset(const RecordChannel& ch, std::uint32_t n) {
  const std::uint64_t off = static_cast<std::uint64_t>(n) * ch.recordSize;
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - ch.recordSize;
  if (off > limit) return -1;
  return static_cast<off_t>(off);
}

// Number of whole records in a file of the given size.
std::uint32_t RecordsIn(off_t size, std::uint32_t recordSize) {
  if (recordSize == 0 || size <= 0) return 0;
  const std::uint64_t count = static_cast<std::uint64_t>(size) / recordSize;
  return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(count);
}

// Reads len bytes at off; the number of bytes read (short at the end of the
// file), or -1 with errno set.
ssize_t ReadFully(int fd, std::uint8_t* buf, std::size_t len, off_t off) {
  std::size_t done = 0;
  while (done < len) {
    const ssize_t r = pread(fd, buf + done, len - done, off + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

// The error a write on a channel opened read-only gets: the medium is
// write-protected, or access to the file is denied.
int ReadOnlyError(int fd) {
  struct statvfs vfs;
  if (fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0) return kErrWriteProtected;
  return kErrAccessDenied;
}

bool OpenedReadOnly(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
}

// Writes record n (at most one past the last whole record). On any failure
// the file is put back as it was: the bytes the record covered are written
// back and a grown file is cut back to its old size. Returns 0 or the error
// number of the run-time error report.
int WriteRecord(RecordChannel& ch, std::uint32_t n, const std::uint8_t* buf, bool atEnd) {
  if (ch.fd < 0) return kErrFileNotOpen;
  if (OpenedReadOnly(ch.fd)) return ReadOnlyError(ch.fd);
  struct stat st;
  if (fstat(ch.fd, &st) != 0) return DosErrorFromErrno(errno);
  const std::uint32_t count = RecordsIn(st.st_size, ch.recordSize);
  if (atEnd) n = count;
  if (n > count) return kErrDiskRead;  // positioning beyond the end of the file
  const off_t off = RecordOffset(ch, n);
  if (off < 0 || ch.recordSize == 0) return kErrDiskWrite;

  // Keep what the record's place holds now, so a failed write can be undone.
  std::vector<std::uint8_t> before(ch.recordSize);
  ssize_t kept = 0;
  if (off < st.st_size) {
    kept = ReadFully(ch.fd, before.data(), before.size(), off);
    if (kept < 0) return DosErrorFromErrno(errno);
  }

  const int err = hostio::WriteWhole(ch.fd, buf, ch.recordSize, off);
  if (err == 0) return 0;

  const faults::Undoing undo;
  if (kept > 0) (void)hostio::WriteWhole(ch.fd, before.data(), static_cast<std::size_t>(kept), off);
  struct stat now;
  if (fstat(ch.fd, &now) == 0 && now.st_size > st.st_size) {
    while (ftruncate(ch.fd, st.st_size) != 0 && errno == EINTR) {
    }
  }
  return hostio::DosWriteError(err);
}

}  // namespace

std::string MatchEntry(const std::string& dir, const std::string& name, EntryFilter accept) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  const std::string prefix = dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/");
  std::string found;
  while (dirent* e = readdir(d)) {
    if (!SameIgnoringCase(e->d_name, name)) continue;
    if (!found.empty() && std::strcmp(e->d_name, found.c_str()) >= 0) continue;
    if (accept != nullptr && !accept(prefix + e->d_name)) continue;
    found = e->d_name;
  }
  closedir(d);
  return found;
}

namespace {

// What ResolveName found, by the directory and the name asked for. While a
// directory's modification time stays the same no entry of it was made,
// removed or renamed, so the name found then is the name now. A lookup is
// kept only when the directory last changed more than a second before it,
// so that a change within the same tick of the clock cannot hide behind an
// unchanged time.
struct Resolved {
  dev_t dev;
  ino_t ino;
  timespec changed;
  std::string found;
};
std::unordered_map<std::string, Resolved> resolvedNames;
constexpr std::size_t kResolvedKept = 256;

bool SameDirectory(const struct stat& st, const Resolved& r) {
  return st.st_dev == r.dev && st.st_ino == r.ino && st.st_mtim.tv_sec == r.changed.tv_sec &&
         st.st_mtim.tv_nsec == r.changed.tv_nsec;
}

}  // namespace

std::string ResolveName(const std::string& name) {
  if (name.empty()) return name;
  const std::size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  if (base.empty()) return name;
  struct stat st;
  const bool statted = stat(dir.c_str(), &st) == 0;
  const std::string key = dir + '\0' + base;
  if (statted) {
    const auto it = resolvedNames.find(key);
    if (it != resolvedNames.end() && SameDirectory(st, it->second))
      return it->second.found.empty() ? name : prefix + it->second.found;
  }
  const std::string found = MatchEntry(dir, base);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (statted && st.st_mtim.tv_sec + 1 < now.tv_sec) {
    if (resolvedNames.size() >= kResolvedKept) resolvedNames.clear();
    resolvedNames[key] = Resolved{st.st_dev, st.st_ino, st.st_mtim, found};
  }
  return found.empty() ? name : prefix + found;
}

void ChannelOpen(RecordChannel& ch, const std::string& name) {
  if (ch.fd >= 0) {
    close(ch.fd);
    ch.fd = -1;
  }
  const std::string path = ResolveName(name);
  int fd = hostio::OpenRegular(path, O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // Readable but not writable: reads still work, writes are refused.
    fd = hostio::OpenRegular(path, O_RDONLY);
  }
  if (fd < 0) {
    ioStatus = DosErrorFromErrno(errno);
    return;
  }
  ch.fd = fd;
  struct stat st;
  if (fstat(fd, &st) != 0) RuntimeError(DosErrorFromErrno(errno), ch.place);
}

std::uint32_t ChannelCount(RecordChannel& ch) {
  if (ch.fd < 0) {
    ioStatus = kErrFileNotOpen;
    return 0;
  }
  struct stat st;
  if (fstat(ch.fd, &st) != 0) {
    ioStatus = DosErrorFromErrno(errno);
    return 0;
  }
  return RecordsIn(st.st_size, ch.recordSize);
}

bool ChannelRead(RecordChannel& ch, std::uint32_t n, std::uint8_t* buf) {
  if (ch.fd < 0) {
    ioStatus = kErrFileNotOpen;
    return false;
  }
  const off_t off = RecordOffset(ch, n);
  if (off < 0 || ch.recordSize == 0) {
    ioStatus = kErrDiskRead;
    return false;
  }
  struct stat st;
  if (fstat(ch.fd, &st) != 0 || n >= RecordsIn(st.st_size, ch.recordSize)) {
    ioStatus = kErrDiskRead;  // at or past the end, or a partial last record
    return false;
  }
  std::vector<std::uint8_t> record(ch.recordSize);
  const ssize_t got = ReadFully(ch.fd, record.data(), record.size(), off);
  if (got < 0) {
    ioStatus = kErrDiskRead;
    return false;
  }
  if (static_cast<std::size_t>(got) < record.size()) {
    ioStatus = kErrDiskRead;  // the file shrank under us
    return false;
  }
  std::memcpy(buf, record.data(), record.size());
  return true;
}

std::uint32_t ChannelReadFields(RecordChannel& ch, std::uint32_t first, std::uint32_t count,
                                std::uint32_t offset, std::uint32_t length, std::uint8_t* out) {
  if (ch.fd < 0) {
    ioStatus = kErrFileNotOpen;
    return 0;
  }
  if (ch.recordSize == 0 || offset + length > ch.recordSize) {
    ioStatus = kErrDiskRead;
    return 0;
  }
  constexpr std::size_t kBlockBytes = 1 << 20;
  const std::uint32_t perBlock = std::max<std::uint32_t>(1, kBlockBytes / ch.recordSize);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(perBlock) * ch.recordSize);
  std::uint32_t done = 0;
  while (done < count) {
    const off_t off = RecordOffset(ch, first + done);
    if (off < 0) break;
    const std::uint32_t want = std::min(perBlock, count - done);
    const ssize_t got = ReadFully(ch.fd, block.data(), static_cast<std::size_t>(want) * ch.recordSize, off);
    if (got < 0) {
      ioStatus = kErrDiskRead;
      return done;
    }
    const auto records = static_cast<std::uint32_t>(static_cast<std::size_t>(got) / ch.recordSize);
    for (std::uint32_t i = 0; i < records; ++i)
      std::memcpy(out + static_cast<std::size_t>(done + i) * length,
                  block.data() + static_cast<std::size_t>(i) * ch.recordSize + offset, length);
    done += records;
    if (records < want) break;  // the end of the file
  }
  return done;
}

void ChannelWrite(RecordChannel& ch, std::uint32_t n, const std::uint8_t* buf) {
  const int err = WriteRecord(ch, n, buf, false);
  if (err != 0) RuntimeError(err, ch.place);
}

void ChannelAppend(RecordChannel& ch, const std::uint8_t* buf) {
  const int err = WriteRecord(ch, 0, buf, true);
  if (err != 0) ioStatus = err;
}

void ChannelClose(RecordChannel& ch) {
  if (ch.fd < 0) {
    ioStatus = kErrFileNotOpen;
    return;
  }
  close(ch.fd);
  ch.fd = -1;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t limit) {
  const int fd = hostio::OpenRegular(ResolveName(path), O_RDONLY);
  if (fd < 0) return false;
  std::string text;
  char chunk[8192];
  bool ok = true;
  while (text.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - text.size());
    const ssize_t r = read(fd, chunk, want);
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (r == 0) break;
    text.append(chunk, static_cast<std::size_t>(r));
  }
  close(fd);
  if (!ok) return false;
  out = std::move(text);
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(ResolveName(path).c_str(), &st) == 0;
}

std::FILE* OpenReadStream(const std::string& path) {
  const int fd = hostio::OpenRegular(ResolveName(path), O_RDONLY);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) close(fd);
  return f;
}

}  // namespace plat
