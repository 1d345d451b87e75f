// State files under the XDG state directory.
#include "platform/host/statefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/host/hostfile.h"
#include "platform/host/hostio.h"

namespace plat {

namespace {

// A variable set to nothing counts as unset, so an empty XDG_STATE_HOME falls through to HOME.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

std::string Reason(const std::string& path, const std::string& why) { return path + ": " + why; }

}  // namespace

std::string StateHome() {
  if (const char* x = Env("XDG_STATE_HOME")) return std::string(x) + "/deskward";
  if (const char* h = Env("HOME")) return std::string(h) + "/.local/state/deskward";
  return {};
}

// `out` is cleared first and filled only after the whole file was read, so a failure never leaves
// part of a file in it.
bool ReadStateFile(const std::string& name, std::string& out, std::size_t limit, std::string& error) {
  out.clear();
  const std::string home = StateHome();
  if (home.empty()) {
    error = "no state directory: neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  const std::string path = home + "/" + name;
  struct stat st {};
  // lstat looks at the name itself: a dangling link is not taken for a missing file. ENOTDIR,
  // where a part of the path above is no directory, counts as missing too.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    error = Reason(path, std::strerror(errno));
    return false;
  }
  const int fd = hostio::OpenRegular(path, O_RDONLY);
  if (fd < 0) {
    error = Reason(path, errno == EACCES ? "not a regular file" : std::strerror(errno));
    return false;
  }
  std::string text;
  char chunk[8192];
  bool ok = true;
  for (;;) {
    const ssize_t r = ::read(fd, chunk, sizeof chunk);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error = Reason(path, std::strerror(errno));
      ok = false;
    }
    if (r <= 0) break;
    text.append(chunk, static_cast<std::size_t>(r));
    // Checked after each chunk, so an oversized file stops the loop at most one chunk past
    // `limit`; exactly `limit` bytes are still accepted.
    if (text.size() > limit) {
      error = Reason(path, "too large");
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (ok) out = std::move(text);
  return ok;
}

// The directory is made first, then the way of writing depends on what stands at the path: a
// regular file is replaced, anything else makes way for a new file.
bool WriteStateFile(const std::string& name, const std::string& bytes, std::string& error) {
  const std::string home = StateHome();
  if (home.empty()) {
    error = "no state directory: neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(home, ec);
  if (ec) {
    error = Reason(home, ec.message());
    return false;
  }
  const std::string path = home + "/" + name;
  struct stat st {};
  int result = 0;
  // With lstat a link to a regular file is not S_ISREG, so it goes to the other branch and is
  // unlinked; its target is left alone.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    result = ReplaceFile(path, bytes);
  } else {
    // Our own file: a FIFO, a device node or a link in its place goes.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    result = CreateNewFile(path, bytes);
    // The name can be taken again between the unlink and the creation; replacing is then the
    // second try.
    if (result == kCreateExists) result = ReplaceFile(path, bytes);
  }
  if (result == 0) return true;
  // `st` still tells what stood at the path before the write, and stays zeroed when nothing did.
  error = Reason(path, S_ISDIR(st.st_mode) ? "a directory stands there" : "cannot be written (DOS error " +
                                                                              std::to_string(result) + ")");
  return false;
}

}  // namespace plat
