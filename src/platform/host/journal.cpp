// The rollback journal beside a record file (see journal.h for its bytes).
#include "platform/host/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/host/faults.h"
#include "platform/host/hostio.h"

namespace plat::journal {

namespace {

constexpr char kMagic[8] = {'D', 'K', 'J', 'O', 'U', 'R', 'N', '1'};
// 8 bytes of magic, 4 of record size, 8 of file size and 4 of checksum.
constexpr std::size_t kHeaderSize = 24;
constexpr const char* kSuffix = "-journal";

// The journals this program has under way: its own recovery leaves them alone.
std::vector<std::string> live;

// Shifts make the bytes the same on any host: 0x01020304 is stored as 04 03 02 01.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsLive(const std::string& path) {
  for (const std::string& p : live)
    if (p == path) return true;
  return false;
}

void Forget(const std::string& path) {
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (live[i] != path) continue;
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Device and inode together identify a file. lstat makes a symbolic link under the name count as a
// different one.
bool SameEntry(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the journal at `path`, made when `create`; -1 when there is
// none, or another program holds it (when `wait` is false).
int OpenLocked(const std::string& path, bool create, bool wait) {
  // A lock on a file whose name has gone protects nothing, so the name is opened again, at most
  // 100 times.
  for (int tries = 0; tries < 100; ++tries) {
    const int fd = ::open(path.c_str(), (create ? O_RDWR | O_CREAT : O_RDWR) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return -1;
    int r;
    do {
      r = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      ::close(fd);
      // Set after close, which may change errno: Recover tells a missing journal (ENOENT) from a
      // held one by it.
      if (!wait) errno = EWOULDBLOCK;
      return -1;
    }
    // A recovery may have removed the name while we waited for the lock.
    if (SameEntry(fd, path)) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// One entry per byte value, eight shifts each: 0x80 becomes 1 after seven, and the eighth gives
// 0xEDB88320.
std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

}  // namespace

// The inversion at both ends lets a sum be continued by passing the previous result as `crc`; with
// no bytes, `crc` comes back unchanged.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t len, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = MakeTable();
  crc = ~crc;
  for (std::size_t i = 0; i < len; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string PathFor(const std::string& dataPath) {
  const std::size_t slash = dataPath.rfind('/');
  if (slash == std::string::npos) return "." + dataPath + kSuffix;
  return dataPath.substr(0, slash + 1) + "." + dataPath.substr(slash + 1) + kSuffix;
}

bool IsJournalName(const std::string& name) {
  const std::size_t n = std::strlen(kSuffix);
  // At least one character must stand between the dot and the suffix, so the shortest match has 10
  // characters, as in ".X-journal".
  return name.size() > n + 1 && name[0] == '.' && name.compare(name.size() - n, n, kSuffix) == 0;
}

// The calls go Begin, then Keep and Flush before the records are overwritten, then End, or Drop
// when the save fails. An error after the lock is taken leaves the journal open and listed in
// `live` until Drop.
int Begin(Journal& j, const std::string& dataPath, std::uint32_t recordSize, std::uint64_t sizeBefore) {
  // A journal still open in `j` must be ended or dropped before this, or its descriptor is lost.
  j = Journal{};
  j.path = PathFor(dataPath);
  if (const int injected = faults::NextWriteFault(); injected != 0) return injected;
  const int fd = OpenLocked(j.path, true, true);
  if (fd < 0) return errno == EACCES || errno == EPERM ? kNoPlace : errno;
  j.fd = fd;
  // Listed before the header is written, so this program's own Recover leaves the half-made
  // journal alone.
  live.push_back(j.path);
  std::uint8_t header[kHeaderSize];
  std::memcpy(header, kMagic, sizeof kMagic);
  Put32(header + 8, recordSize);
  // The size goes in as two halves, low first: 4294967301 is stored as 5 and then 1.
  Put32(header + 12, static_cast<std::uint32_t>(sizeBefore));
  Put32(header + 16, static_cast<std::uint32_t>(sizeBefore >> 32));
  Put32(header + 20, Crc32(header, 20));
  j.flushed = false;
  // An old journal of the name that recovery left (cut short) is written over.
  int err = hostio::Truncate(fd, 0);
  if (err == 0) err = hostio::WriteWhole(fd, header, sizeof header, 0);
  // A full disk still lets a record be written over in place, as before.
  if (err == ENOSPC || err == EDQUOT) return kNoPlace;
  return err;
}

int Keep(Journal& j, std::uint32_t n, const std::uint8_t* old, std::uint32_t recordSize) {
  if (j.none) return 0;
  std::vector<std::uint8_t> entry(8 + static_cast<std::size_t>(recordSize));
  Put32(entry.data(), n);
  std::memcpy(entry.data() + 4, old, recordSize);
  Put32(entry.data() + 4 + recordSize, Crc32(entry.data(), 4 + static_cast<std::size_t>(recordSize)));
  // The place follows from the entries kept so far: with records of 100 bytes an entry takes 108,
  // so the third starts at 24 + 216 = 240. This needs one record size for the whole journal.
  const off_t at = static_cast<off_t>(kHeaderSize + j.kept.size() * entry.size());
  j.flushed = false;
  const int err = hostio::WriteWhole(j.fd, entry.data(), entry.size(), at);
  // Counted only when whole, so the next entry is written over a failed one.
  if (err == 0) j.kept.push_back(n);
  return err;
}

int Flush(Journal& j) {
  if (j.flushed || j.none) return 0;
  if (const int err = hostio::SyncData(j.fd); err != 0) return err;
  // Without this a power cut could lose the journal's name though its bytes are on the disk. Once
  // is enough, as the name stays the same.
  if (!j.named) {
    if (const int err = hostio::SyncDirectory(hostio::DirectoryOf(j.path)); err != 0) return err;
    j.named = true;
  }
  // Set only after both steps, so a failed flush is tried again by the next call.
  j.flushed = true;
  return 0;
}

int End(Journal& j) {
  if (j.fd < 0) return 0;
  // Removed while the lock is still held: a program waiting in OpenLocked then sees that its
  // descriptor no longer matches the name. The journal is closed even when the removal fails.
  int err = hostio::Remove(j.path);
  if (err == 0) err = hostio::SyncDirectory(hostio::DirectoryOf(j.path));
  Drop(j);
  return err;
}

void Drop(Journal& j) {
  // Closing also releases the lock. The path must be forgotten before `j` is reset, which empties
  // it.
  if (j.fd >= 0) ::close(j.fd);
  Forget(j.path);
  j = Journal{};
}

bool Recover(const std::string& dataPath) {
  const std::string path = PathFor(dataPath);
  if (IsLive(path)) return false;
  const int fd = OpenLocked(path, false, false);
  // No journal at all counts as success; one held by another program does not.
  if (fd < 0) return errno == ENOENT;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t r = ::read(fd, chunk, sizeof chunk);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(r));
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The length is tested first, so the reads after it stay inside the bytes.
  const bool whole = bytes.size() >= kHeaderSize && std::memcmp(p, kMagic, sizeof kMagic) == 0 &&
                     Get32(p + 20) == Crc32(p, 20);
  bool done = true;
  if (whole) {
    // A whole header: the save had begun to change the file.
    const std::uint32_t recordSize = Get32(p + 8);
    const std::uint64_t sizeBefore = Get32(p + 12) | static_cast<std::uint64_t>(Get32(p + 16)) << 32;
    const int data = hostio::OpenRegular(dataPath, O_RDWR);
    if (data < 0) {
      done = errno == ENOENT;  // nothing to put back into
    } else {
      int err = 0;
      const std::size_t entry = 8 + static_cast<std::size_t>(recordSize);
      // Stops at a tail shorter than one entry; a record size of 0 puts nothing back.
      for (std::size_t at = kHeaderSize; recordSize > 0 && err == 0 && at + entry <= bytes.size(); at += entry) {
        if (Get32(p + at + 4 + recordSize) != Crc32(p + at, 4 + static_cast<std::size_t>(recordSize))) break;
        // Record 3 of 100 bytes goes to offset 300, computed in 64 bits. Writing the same old
        // bytes twice does no harm, so an interrupted recovery can be run again.
        err = hostio::WriteWhole(data, p + at + 4, recordSize,
                                 static_cast<off_t>(static_cast<std::uint64_t>(Get32(p + at)) * recordSize));
      }
      struct stat st;
      // Only cuts: a file already shorter than its old size is not lengthened.
      if (err == 0 && ::fstat(data, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > sizeBefore)
        err = hostio::Truncate(data, static_cast<off_t>(sizeBefore));
      // The old records must be on the disk before the journal, their only other copy, is removed
      // below.
      if (err == 0) err = hostio::SyncData(data);
      ::close(data);
      done = err == 0;
    }
  }
  if (done) {
    // A header cut short or wrong: no write had begun, and the journal goes too.
    done = hostio::Remove(path) == 0 && hostio::SyncDirectory(hostio::DirectoryOf(path)) == 0;
  }
  ::close(fd);
  return done;
}

int RecoverDirectory(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return 0;
  // The names are collected first, since Recover removes entries from the directory being read.
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // Takes off the dot and the suffix: ".HNOTE.DAT-journal" has 18 characters, and the 9 from
    // index 1 give "HNOTE.DAT".
    if (IsJournalName(name)) found.push_back(name.substr(1, name.size() - 1 - std::strlen(kSuffix)));
  }
  ::closedir(d);
  // Counts each name that Recover leaves free of a journal, including one whose header was cut
  // short.
  int recovered = 0;
  // The current directory gets no prefix, so the paths are spelled like those of files opened by
  // bare name, which IsLive compares as text.
  const std::string prefix = dir.empty() || dir == "." ? "" : (dir.back() == '/' ? dir : dir + "/");
  for (const std::string& name : found)
    if (Recover(prefix + name)) ++recovered;
  return recovered;
}

}  // namespace plat::journal
