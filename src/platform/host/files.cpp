// Data files on the host: case-blind name lookup in a directory, whole-file
// reads, and record channels whose writes never leave a torn record.
#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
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
#include "platform/host/flushahead.h"
#include "platform/host/hostio.h"
#include "platform/host/journal.h"
#include "platform/host/rescue.h"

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

// The absolute path of a data file, as a rescue file names it.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  const std::string here = CurrentDirectory();
  return here.empty() ? path : here + "/" + path;
}

// The saves a batch keeps under way between a close and the next open.
int batchDepth = 0;
std::vector<RecordChannel> parked;

// The rescue file of a failed save: the text of every record the save wrote
// or was writing (the last bytes of each), and the line the report adds.
void Rescue(RecordChannel& ch, std::uint32_t n, const std::uint8_t* buf) {
  if (ch.asText == nullptr) return;
  std::vector<std::pair<std::uint32_t, const std::uint8_t*>> last;
  auto add = [&last](std::uint32_t at, const std::uint8_t* bytes) {
    for (auto& l : last)
      if (l.first == at) {
        l.second = bytes;
        return;
      }
    last.emplace_back(at, bytes);
  };
  for (const auto& [at, bytes] : ch.written)
    if (!bytes.empty()) add(at, bytes.data());
  if (buf != nullptr) add(n, buf);
  std::vector<rescue::Piece> pieces;
  for (const auto& [at, bytes] : last) {
    std::string text = ch.asText(bytes);
    if (text.find_first_not_of(" \n") != std::string::npos) pieces.emplace_back(at, std::move(text));
  }
  if (pieces.empty()) return;
  SetReportNote(rescue::ReportLine(rescue::Keep(Absolute(ch.path), pieces)));
}

int EndSave(RecordChannel& ch);

// After a failed write (undone): what the save wrote before it is kept, as a
// full or read-only disk still lets it be flushed; when even that fails, the
// journal stays for the next start to put the old records back.
void EndFailedSave(RecordChannel& ch) {
  const faults::Undoing undo;
  (void)EndSave(ch);
}

// The save under way is over: nothing of it is in memory any more.
void ForgetSave(RecordChannel& ch) {
  ch.changed = false;
  ch.written.clear();
  journal::Drop(ch.journal);
}

// Flushes the save under way to the disk and removes its journal. 0 or the
// errno of the failure (the journal then stays, for the next start to put the
// old records back).
// True when the file's name no longer leads to the open file (it was removed,
// or another file took its name): what was written there is lost with it.
bool NameLost(const RecordChannel& ch) {
  struct stat open, named;
  if (fstat(ch.fd, &open) != 0) return false;
  return open.st_nlink == 0 || stat(ch.path.c_str(), &named) != 0 || named.st_dev != open.st_dev ||
         named.st_ino != open.st_ino;
}

int EndSave(RecordChannel& ch) {
  ch.unflushed = 0;
  // A flush begun meanwhile is waited for, and its failure is this one's:
  // the disk may have dropped what it could not write.
  const int ahead = ch.fd >= 0 ? flushahead::Settle(ch.fd) : 0;
  if (ahead != 0) return ahead;
  if (!ch.changed && ch.journal.fd < 0) return 0;
  if (ch.changed && ch.fd >= 0 && NameLost(ch)) {
    journal::Drop(ch.journal);
    return ENOENT;
  }
  int err = ch.changed && ch.fd >= 0 ? hostio::SyncData(ch.fd) : 0;
  if (err == 0) err = journal::End(ch.journal);
  if (err == 0) {
    std::vector<unsigned> records;
    for (const auto& w : ch.written) records.push_back(w.first);
    faults::NoteSaved(ch.path, records);
  }
  return err;
}

// Ends the save under way; a failure is a run-time error.
void EndSaveOrFail(RecordChannel& ch) {
  const int err = EndSave(ch);
  if (err != 0) {
    Rescue(ch, 0, nullptr);
    ForgetSave(ch);
    errno = err;  // the report names the flush's error
    RuntimeError(hostio::DosWriteError(err), ch.place);
  }
  ForgetSave(ch);
}

bool Journaled(const RecordChannel& ch, std::uint32_t n) {
  if (ch.journal.none) return true;
  for (const std::uint32_t k : ch.journal.kept)
    if (k == n) return true;
  return false;
}

// How much a save adds in runs before a flush of it is begun beside it.
constexpr std::uint64_t kFlushAheadBytes = 8u << 20;

// Writes record n (at most one past the last whole record). On any failure
// the file is put back as it was: the bytes the record covered are written
// back and a grown file is cut back to its old size. Before the file changes,
// the journal holds what a crash would need to put it back. Returns 0 or the
// error number of the run-time error report.
int WriteRecord(RecordChannel& ch, std::uint32_t n, const std::uint8_t* buf, bool atEnd, std::uint32_t records = 1) {
  if (ch.fd < 0) return kErrFileNotOpen;
  if (ch.readOnly) return ReadOnlyError(ch.fd);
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

  int err = 0;
  if (!ch.changed && ch.journal.fd < 0) ch.sizeBefore = static_cast<std::uint64_t>(st.st_size);
  // A record added at the end needs no journal: until it is whole it is no
  // record that any reader counts, and the next one added goes over it. One
  // this save added and now writes again needs no entry of its own either:
  // the journal's rollback cuts the file back to its size before the save.
  const bool overwrite = n < count;
  const bool addedBySave = static_cast<std::uint64_t>(off) >= ch.sizeBefore;
  if (overwrite && ch.journal.fd < 0 && !ch.journal.none) {
    err = journal::Begin(ch.journal, ch.path, ch.recordSize, ch.sizeBefore);
    if (err == journal::kNoPlace) {
      // No room beside the file for a journal: the save is flushed to the
      // disk all the same, only not guarded record by record.
      const std::string made = ch.journal.path;
      journal::Drop(ch.journal);
      if (!made.empty()) {
        const faults::Undoing undo;
        (void)hostio::Remove(made);
      }
      ch.journal.none = true;
      err = 0;
    } else if (err != 0) {
      const faults::Undoing undo;
      (void)hostio::Remove(ch.journal.path);
      journal::Drop(ch.journal);
      errno = err;  // the journal's error, not the removal's
      return hostio::DosWriteError(err);
    }
  }
  if (err == 0 && overwrite && !addedBySave && !Journaled(ch, n)) err = journal::Keep(ch.journal, n, before.data(), ch.recordSize);
  if (err == 0 && ch.journal.fd >= 0) err = journal::Flush(ch.journal);
  if (err == 0) err = hostio::WriteWhole(ch.fd, buf, static_cast<std::size_t>(records) * ch.recordSize, off);
  // Many records at once (an import's run): the disk may take them while
  // the next run is made, and a flush of what came before is begun each
  // time enough more has been written.
  if (err == 0 && records > 1) {
    const std::size_t length = static_cast<std::size_t>(records) * ch.recordSize;
    hostio::StartWriteBack(ch.fd, off, length);
    ch.unflushed += length;
    if (ch.unflushed >= kFlushAheadBytes) {
      flushahead::Request(ch.fd);
      ch.unflushed = 0;
    }
  }
  if (err == 0) {
    ch.changed = true;
    // A batch (an import, a sync) keeps only the record numbers: nothing of
    // it was typed, and its source is still there, so it has no rescue text.
    for (std::uint32_t i = 0; i < records; ++i) {
      const std::uint8_t* bytes = buf + static_cast<std::size_t>(i) * ch.recordSize;
      if (batchDepth > 0)
        ch.written.emplace_back(n + i, std::vector<std::uint8_t>{});
      else
        ch.written.emplace_back(n + i, std::vector<std::uint8_t>(bytes, bytes + ch.recordSize));
    }
    return 0;
  }

  const faults::Undoing undo;
  if (kept > 0) (void)hostio::WriteWhole(ch.fd, before.data(), static_cast<std::size_t>(kept), off);
  struct stat now;
  if (fstat(ch.fd, &now) == 0 && now.st_size > st.st_size) (void)hostio::Truncate(ch.fd, st.st_size);
  errno = err;  // the write's error, not the undo's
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

// Takes up the save a batch parked for the channel's file; true when there was one.
bool Unpark(RecordChannel& ch) {
  for (std::size_t i = 0; i < parked.size(); ++i) {
    if (parked[i].path != ch.path || parked[i].recordSize != ch.recordSize) continue;
    RecordChannel& p = parked[i];
    ch.fd = p.fd;
    ch.readOnly = false;  // it wrote
    ch.changed = p.changed;
    ch.sizeBefore = p.sizeBefore;
    ch.journal = std::move(p.journal);
    ch.written = std::move(p.written);
    parked.erase(parked.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void ChannelOpen(RecordChannel& ch, const std::string& name) {
  if (ch.fd >= 0) ChannelClose(ch);
  ch.path = ResolveName(name);
  const std::string& path = ch.path;
  if (Unpark(ch)) return;
  (void)journal::Recover(path);  // a crash's journal first
  int fd = hostio::OpenRegular(path, O_RDWR);
  ch.readOnly = false;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // Readable but not writable: reads still work, writes are refused.
    fd = hostio::OpenRegular(path, O_RDONLY);
    ch.readOnly = fd >= 0;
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
  // No larger than the records asked for: a short scan does not pay for a
  // whole block.
  const std::uint32_t perBlock = std::max<std::uint32_t>(1, std::min<std::uint32_t>(kBlockBytes / ch.recordSize, count));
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
  if (err != 0) {
    const int hostErr = errno;  // the report names the write's error, not the rescue's
    Rescue(ch, n, buf);
    EndFailedSave(ch);
    ForgetSave(ch);
    errno = hostErr;
    RuntimeError(err, ch.place);
  }
}

void ChannelAppend(RecordChannel& ch, const std::uint8_t* buf) {
  const int err = WriteRecord(ch, 0, buf, true);
  if (err != 0) {
    const int hostErr = errno;
    ioStatus = err;
    // The caller reports it: the rescue file is kept for that report.
    Rescue(ch, ChannelCount(ch), buf);
    EndFailedSave(ch);
    ForgetSave(ch);
    ioStatus = err;
    errno = hostErr;
  }
}

void ChannelAppendRecords(RecordChannel& ch, const std::uint8_t* buf, std::uint32_t count) {
  if (count == 0) return;
  const int err = WriteRecord(ch, 0, buf, true, count);
  if (err != 0) {
    const int hostErr = errno;
    Rescue(ch, ChannelCount(ch), buf);
    EndFailedSave(ch);
    ForgetSave(ch);
    ioStatus = err;
    errno = hostErr;
  }
}

void ChannelClose(RecordChannel& ch) {
  if (ch.fd < 0) {
    ioStatus = kErrFileNotOpen;
    return;
  }
  if (batchDepth > 0 && (ch.changed || ch.journal.fd >= 0)) {
    // Kept open, with its journal, for the batch's end.
    RecordChannel p;
    p.fd = ch.fd;
    p.recordSize = ch.recordSize;
    p.place = ch.place;
    p.asText = ch.asText;
    p.path = ch.path;
    p.changed = ch.changed;
    p.sizeBefore = ch.sizeBefore;
    p.journal = std::move(ch.journal);
    p.written = std::move(ch.written);
    parked.push_back(std::move(p));
    ch.fd = -1;
    ch.changed = false;
    ch.journal = journal::Journal{};
    ch.written.clear();
    return;
  }
  EndSaveOrFail(ch);
  close(ch.fd);
  ch.fd = -1;
}

SaveBatch::SaveBatch() { ++batchDepth; }

SaveBatch::~SaveBatch() {
  if (finished_) return;
  --batchDepth;
  if (batchDepth > 0) return;
  const faults::Undoing quiet;  // on the way out of a failure: nothing more to report
  for (RecordChannel& p : parked) {
    (void)EndSave(p);
    journal::Drop(p.journal);
    close(p.fd);
  }
  parked.clear();
}

void SaveBatch::Finish() {
  finished_ = true;
  if (--batchDepth > 0) return;
  std::vector<RecordChannel> all = std::move(parked);
  parked.clear();
  int err = 0;
  const char* place = "";
  for (RecordChannel& p : all) {
    const int e = EndSave(p);
    if (e == 0 || err != 0) continue;
    err = e;
    place = p.place;
    Rescue(p, 0, nullptr);
  }
  for (RecordChannel& p : all) {
    ForgetSave(p);
    close(p.fd);
  }
  if (err != 0) {
    errno = err;
    RuntimeError(hostio::DosWriteError(err), place);
  }
}

void RecoverDataDirectory(const std::string& dir) { (void)journal::RecoverDirectory(dir); }

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t limit) {
  const int fd = hostio::OpenRegular(ResolveName(path), O_RDONLY);
  if (fd < 0) return false;
  std::string text;
  // Room for the whole file (and a byte more, to see that it ends), so a
  // large file is never copied on the way; read straight into it.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    text.reserve(std::min(static_cast<std::size_t>(st.st_size), limit) + 1);
  bool ok = true;
  while (text.size() < limit) {
    const std::size_t at = text.size();
    const std::size_t room = text.capacity() > at ? text.capacity() - at : std::size_t{1} << 16;
    const std::size_t want = std::min({std::size_t{1} << 20, limit - at, room});
    text.resize(at + want);
    const ssize_t r = read(fd, text.data() + at, want);
    text.resize(at + (r > 0 ? static_cast<std::size_t>(r) : 0));
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (r == 0) break;
  }
  close(fd);
  if (!ok) return false;
  out = std::move(text);
  return true;
}

namespace {

// Room of `bytes` (a whole number of pages), its pages made at once; nullptr
// when there is none.
char* MakeRoom(std::size_t bytes) {
  void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return at == MAP_FAILED ? nullptr : static_cast<char*>(at);
}

std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

void FileText::Free() {
  if (data_ != nullptr) munmap(data_, room_);
  data_ = nullptr;
  size_ = room_ = 0;
}

bool FileText::Read(const std::string& path, std::size_t limit) {
  Free();
  const int fd = hostio::OpenRegular(ResolveName(path), O_RDONLY);
  if (fd < 0) return false;
  // Room for the whole file, a byte more to see that it ends, and the NUL;
  // a file that grows meanwhile gets more, up to the limit.
  struct stat st;
  const std::size_t expected = fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::size_t room = WholePages(std::min(expected, limit) + 2);
  char* data = MakeRoom(room);
  std::size_t size = 0;
  int failure = data == nullptr ? errno : 0;
  while (failure == 0 && size < limit) {
    if (size + 1 >= room) {
      const std::size_t more = WholePages(std::min(room * 2, limit + 2));
      char* bigger = MakeRoom(more);
      if (bigger == nullptr) {
        failure = errno;
        break;
      }
      std::memcpy(bigger, data, size);
      munmap(data, room);
      data = bigger;
      room = more;
    }
    const ssize_t r = read(fd, data + size, std::min({std::size_t{1} << 24, limit - size, room - 1 - size}));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) failure = errno;
    if (r <= 0) break;
    size += static_cast<std::size_t>(r);
  }
  close(fd);
  if (failure != 0) {
    if (data != nullptr) munmap(data, room);
    errno = failure;
    return false;
  }
  data[size] = '\0';
  data_ = data;
  size_ = size;
  room_ = room;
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
