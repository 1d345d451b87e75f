/*
 * Counts operations that change files and, at a chosen one, returns an injected errno or simulates
 * a power cut. NextWriteFault does the counting; BeforeWrite and BeforeTruncate save old bytes and
 * sizes in a shared list, from which AfterSync drops a flushed file. CutPower rolls files back
 * from that list and kills the process. The Before calls must come ahead of the change, because
 * they read the old content from the file itself.
 */
#include "platform/host/faults.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace plat::faults {

namespace {
int seen = 0;
int failAt = 0;  // 0: none
int failErr = 0;
bool failSticky = false;
// A depth rather than a flag, so nested Undoing objects work.
int undoing = 0;

// The power cut.
int cutAt = 0;  // 0: not armed
bool cutAtExit = false;
std::mt19937 cutRandom;
bool environmentRead = false;

constexpr long long kPage = 4096;

struct Write {
  long long at;        // where the write went
  std::string before;  // the bytes it covered, as far as the file reached
  long long sizeBefore;
  std::string bytes;   // what it wrote ("" for a cut to a size)
};

struct Unflushed {
  int fd;  // our own descriptor of the file
  dev_t dev;
  ino_t ino;
  std::vector<Write> writes;
};
std::vector<Unflushed> unflushed;

// Finds a file by device and inode, so several descriptors of one file share an entry. The pointer
// leads into the vector and holds only until an entry is added or erased.
Unflushed* FileOf(int fd, bool make) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  for (Unflushed& u : unflushed)
    if (u.dev == st.st_dev && u.ino == st.st_ino) return &u;
  if (!make) return nullptr;
  // The duplicate keeps the file reachable after the caller closes its own descriptor.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 100);
  if (own < 0) return nullptr;
  unflushed.push_back({own, st.st_dev, st.st_ino, {}});
  return &unflushed.back();
}

void Remember(int fd, long long at, std::size_t len, const void* data) {
  Unflushed* u = FileOf(fd, true);
  if (u == nullptr) return;
  struct stat st;
  if (::fstat(u->fd, &st) != 0) return;
  Write w{at, {}, st.st_size, data != nullptr ? std::string(static_cast<const char*>(data), len) : std::string()};
  if (at < st.st_size) {
    // Only bytes that exist are kept: 512 bytes written at 1000 into a file of 1200 save 200.
    w.before.resize(static_cast<std::size_t>(std::min<long long>(static_cast<long long>(len), st.st_size - at)));
    const ssize_t got = ::pread(u->fd, w.before.data(), w.before.size(), at);
    w.before.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  u->writes.push_back(std::move(w));
}

// The simulation's own writes: one that fails leaves the file as it is, and
// the cut goes on all the same.
void WriteAt(int fd, const void* data, std::size_t n, off_t at) {
  const ssize_t done = ::pwrite(fd, data, n, at);
  static_cast<void>(done);
}

void Undo(const Unflushed& u, const Write& w) {
  // The size comes first: a grown file is cut back, and a shortened one regains its length before
  // its old bytes are written in.
  if (::ftruncate(u.fd, w.sizeBefore) != 0) return;
  if (!w.before.empty()) WriteAt(u.fd, w.before.data(), w.before.size(), w.at);
}

bool Armed() { return cutAt > 0 || cutAtExit; }

[[noreturn]] void CutPower() {
  for (const Unflushed& u : unflushed) {
    const std::size_t m = u.writes.size();
    const std::size_t kept = std::uniform_int_distribution<std::size_t>(0, m)(cutRandom);
    // Newest first, since a later write's saved bytes may include what an earlier one wrote.
    for (std::size_t i = m; i-- > kept;) Undo(u, u.writes[i]);
    if (kept < m && !u.writes[kept].bytes.empty()) {
      // The first write dropped may have reached the disk up to a page boundary.
      const Write& w = u.writes[kept];
      const long long end = w.at + static_cast<long long>(w.bytes.size());
      std::vector<long long> cuts;
      // For 10000 bytes at offset 1000 the boundaries are 4096 and 8192. Drawing 0 leaves the
      // write dropped whole; drawing 2 puts back its first 7192 bytes.
      for (long long b = (w.at / kPage + 1) * kPage; b < end; b += kPage) cuts.push_back(b);
      if (!cuts.empty()) {
        const std::size_t c = std::uniform_int_distribution<std::size_t>(0, cuts.size())(cutRandom);
        if (c > 0) WriteAt(u.fd, w.bytes.data(), static_cast<std::size_t>(cuts[c - 1] - w.at), w.at);
      }
    }
  }
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

#ifdef DK_TEST_HOOKS
void CutAtExit() { CutPower(); }
#endif
}  // namespace

void FailOperation(int nth, int err, bool sticky) {
  seen = 0;
  failAt = nth;
  failErr = err;
  failSticky = sticky;
}

void Clear() { FailOperation(0, 0, false); }

int OperationsSeen() { return seen; }

Undoing::Undoing() { ++undoing; }
Undoing::~Undoing() { --undoing; }

int NextWriteFault() {
  // Arming resets the count, so it must precede the increment for this operation to count as 1.
  if (!environmentRead) ArmFromEnvironment();
  if (undoing > 0) return 0;
  ++seen;
  if (cutAt > 0 && seen == cutAt) CutPower();
  if (failAt <= 0) return 0;
  // With failAt 3, a sticky failure hits operations 3, 4, 5 and on; otherwise just 3.
  if (seen == failAt || (failSticky && seen > failAt)) {
    errno = failErr;  // as the host would leave it
    return failErr;
  }
  return 0;
}

void CutPowerAt(int nth, unsigned seed) {
  seen = 0;
  cutAt = nth;
  cutRandom.seed(seed);
}

void ArmFromEnvironment() {
  environmentRead = true;
#ifdef DK_TEST_HOOKS
  const char* cut = std::getenv("DK_POWER_CUT");
  if (cut == nullptr || *cut == '\0') return;
  char* rest = nullptr;
  const long nth = std::strtol(cut, &rest, 10);
  // "12:7" means operation 12 with seed 7; a bare "12" takes seed 0.
  const unsigned long seed = *rest == ':' ? std::strtoul(rest + 1, nullptr, 10) : 0;
  if (nth > 0) CutPowerAt(static_cast<int>(nth), static_cast<unsigned>(seed));
  if (nth == 0 && *rest == ':') {
    // "0:SEED": the power goes as the program ends.
    cutAtExit = true;
    cutRandom.seed(static_cast<unsigned>(seed));
    std::atexit(CutAtExit);
  }
#endif
}

void NoteSaved(const std::string& path, const std::vector<unsigned>& records) {
#ifdef DK_TEST_HOOKS
  const char* log = std::getenv("DK_POWER_CUT_LOG");
  if (log == nullptr || *log == '\0') return;
  std::FILE* f = std::fopen(log, "a");
  if (f == nullptr) return;
  std::fputs(path.c_str(), f);
  for (const unsigned n : records) std::fprintf(f, " %u", n);
  std::fputc('\n', f);
  std::fclose(f);
#else
  (void)path;
  (void)records;
#endif
}

void BeforeWrite(int fd, const void* data, std::size_t len, long long at) {
  if (!Armed() || undoing > 0) return;
  // Moving by 0 only queries the position; a descriptor without one, such as a pipe, is not
  // recorded.
  if (at < 0) at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return;
  Remember(fd, at, len, data);
}

void BeforeTruncate(int fd, long long size) {
  if (!Armed() || undoing > 0) return;
  // Length 0 records just the offset and old size, and the empty data keeps CutPower from
  // splitting this entry at a page.
  Remember(fd, size, 0, nullptr);
  // A cut to a size keeps the bytes past it for the undo.
  Unflushed* u = FileOf(fd, false);
  if (u == nullptr) return;
  Write& w = u->writes.back();
  if (w.sizeBefore > size) {
    // Cutting 1000 bytes to 600 saves the 400 from offset 600, which is where Undo writes them
    // back.
    w.before.resize(static_cast<std::size_t>(w.sizeBefore - size));
    const ssize_t got = ::pread(u->fd, w.before.data(), w.before.size(), size);
    w.before.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
}

void AfterSync(int fd) {
  if (!Armed()) return;
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  for (std::size_t i = 0; i < unflushed.size(); ++i) {
    if (unflushed[i].dev != st.st_dev || unflushed[i].ino != st.st_ino) continue;
    ::close(unflushed[i].fd);
    // Flushed writes leave the list, so a later cut cannot roll them back.
    unflushed.erase(unflushed.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace plat::faults
