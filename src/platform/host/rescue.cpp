/*
 * Writes the text of records whose save failed to a new file and gives back its path. Keep builds
 * the text under a short heading, tries the user's state directory first and turns to the
 * temporary one when that fails. An empty path stands for failure at each stage, and ReportLine
 * turns either outcome into a line for the user.
 */
#include "platform/host/rescue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/cp437.h"
#include "platform/host/hostio.h"

namespace plat::rescue {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string Stamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file in `dir` (made when missing) holding `text`; its path or "".
std::string WriteInto(const std::string& dir, const std::string& stem, const std::string& text) {
  if (dir.empty()) return {};
  std::error_code ec;
  // An error is not looked at here: without the directory, creating the file fails below.
  std::filesystem::create_directories(dir, ec);
  for (int n = 1; n < 10000; ++n) {
    const std::string path = dir + "/" + stem + (n > 1 ? "-" + std::to_string(n) : "") + ".txt";
    const int fd = hostio::CreateExclusive(path, 0600);
    // Only a name already taken leads to the next: "x.txt", then "x-2.txt".
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {};
    // Written past the fault injector: a failing data disk need not be this one.
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
      const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
      if (w < 0 && errno == EINTR) continue;
      // A write of 0 bytes counts as a failure, or the loop could run forever.
      ok = w > 0;
      if (ok) done += static_cast<std::size_t>(w);
    }
    // fsync stands first so that it runs even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (ok) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace

std::string PrimaryDirectory() {
  std::string state = Env("XDG_STATE_HOME");
  // A relative path is ignored, as the result would depend on the current directory.
  if (state.empty() || state[0] != '/') {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    state = home + "/.local/state";
  }
  return state + "/deskward/rescue";
}

std::string Keep(const std::string& file, const std::vector<Piece>& records) {
  std::string text = "Deskward Plus: the text of a save that failed\n";
  text += "File: " + file + "\n";
  text += "Date: " + Stamp("%Y-%m-%d %H:%M:%S") + "\n";
  for (const Piece& p : records) {
    // Records count from 0 inside and from 1 in the text.
    text += "\nRecord: " + std::to_string(p.first + 1) + "\n";
    text += Cp437ToUtf8(p.second);
    if (!p.second.empty() && p.second.back() != '\n') text += "\n";
  }
  // The directory part is cut off, since a slash in the stem would lead to another directory.
  const std::string stem = BaseOf(file) + "-" + Stamp("%Y%m%d-%H%M%S");
  std::string path = WriteInto(PrimaryDirectory(), stem, text);
  if (path.empty()) {
    std::string tmp = Env("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    // The longer name tells where the file comes from in a directory shared with other programs.
    path = WriteInto(tmp, "deskward-rescue-" + stem, text);
  }
  return path;
}

std::string ReportLine(const std::string& path) {
  if (path.empty()) return "What was typed could not be kept: no place to write it.";
  return "What was typed is kept in " + path;
}

}  // namespace plat::rescue
