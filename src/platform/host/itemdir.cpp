// Item directories on the host.
#include "platform/host/itemdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/host/hostio.h"

namespace plat {

namespace {

// Links are followed by both callers, so the stamp is that of the file itself. Seconds and
// nanoseconds become one number: 2 s and 5 ns give 2000000005.
FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  return s;
}

std::string Reason(int err) { return std::strerror(err); }

}  // namespace

bool ListItemFiles(const std::string& dir, const std::string& suffix, std::vector<ItemFile>& out,
                   std::string& error) {
  out.clear();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    error = "cannot read " + dir + ": " + Reason(errno);
    return false;
  }
  // This descriptor belongs to `d`, so the directory may be closed only after the workers that use
  // it have been joined.
  const int fd = ::dirfd(d);
  out.reserve(1024);
  while (const dirent* e = ::readdir(d)) {
    const std::size_t len = std::strlen(e->d_name);
    // The length test comes first, since the comparison would otherwise start before the name.
    // With the suffix ".ics", "a.ics" passes (5 > 4).
    if (e->d_name[0] == '.' || len <= suffix.size() ||
        std::memcmp(e->d_name + len - suffix.size(), suffix.data(), suffix.size()) != 0)
      continue;
    // An unknown type or a link is let through here and decided by the stat below, which follows
    // links.
    if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
    out.push_back({e->d_name, FileStamp{}});
  }
  // The facts of each file, a few threads at a time for a large directory.
  std::vector<char> regular(out.size(), 0);
  // Each index is handled by one thread, so no lock is needed. `regular` holds char because the
  // elements of vector<bool> share bytes.
  const auto statRange = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      struct stat st;
      if (::fstatat(fd, out[i].name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      out[i].stamp = StampOf(st);
      regular[i] = 1;
    }
  };
  const std::size_t threads = out.size() >= 4096 ? 4 : 1;
  std::vector<std::thread> workers;
  // Rounded up so that no name is left over: 4097 names on 4 threads give steps of 1025, and the
  // last range is cut to 3075..4097.
  const std::size_t step = (out.size() + threads - 1) / threads;
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(statRange, std::min(out.size(), t * step), std::min(out.size(), (t + 1) * step));
  statRange(0, std::min(out.size(), step));
  for (std::thread& w : workers) w.join();
  ::closedir(d);
  // Closes the gaps in place and keeps the order; `kept` never passes `i`, so no unread entry is
  // overwritten.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (regular[i]) {
      if (kept != i) out[kept] = std::move(out[i]);
      ++kept;
    }
  out.resize(kept);
  std::sort(out.begin(), out.end(), [](const ItemFile& a, const ItemFile& b) { return a.name < b.name; });
  return true;
}

bool ReadItemFile(const std::string& dir, const std::string& name, std::string& out, std::size_t limit) {
  out.clear();
  const int fd = hostio::OpenRegular(dir + "/" + name, O_RDONLY);
  if (fd < 0) return false;
  char chunk[16384];
  ssize_t n;
  bool ok = true;
  while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    out.append(chunk, static_cast<std::size_t>(n));
    // A file of exactly `limit` bytes passes. On false, `out` may still hold what was read up to
    // then.
    if (out.size() > limit) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

std::string WriteItemFile(const std::string& dir, const std::string& name, const std::string& bytes,
                          FileStamp& stamp) {
  // The leading dot hides a leftover temporary from ListItemFiles, and the same directory keeps
  // the rename within one file system.
  std::string temp = dir + "/." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot write in " + dir + ": " + Reason(errno);
  // mkostemp makes the file for its owner alone; fchmod sets the final bits whatever the umask.
  int err = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  if (err == 0) err = hostio::WriteWhole(fd, bytes.data(), bytes.size());
  // The bytes must be on the disk before the rename, or a power cut could leave the new name with
  // incomplete contents.
  if (err == 0 && ::fdatasync(fd) != 0) err = errno;
  // The descriptor is closed even after a failure, and the first error is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  const std::string path = dir + "/" + name;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return "cannot write " + path + ": " + Reason(err);
  }
  struct stat st;
  // When this fails the write still counts as done, and `stamp` keeps the caller's value.
  if (::stat(path.c_str(), &st) == 0) stamp = StampOf(st);
  return std::string();
}

std::string RemoveItemFile(const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return "cannot remove " + path + ": " + Reason(errno);
  return std::string();
}

void FlushItemDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the names of the files renamed in
  ::close(fd);
}

std::string AbsolutePath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::string();
  std::string out = real;
  std::free(real);
  return out;
}

bool IsDirectory(const std::string& dir) {
  struct stat st;
  // Besides entering, the user must be able to read and write the directory.
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), R_OK | W_OK | X_OK) == 0;
}

}  // namespace plat
