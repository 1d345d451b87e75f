/*
 * Builds the path of a new screenshot and creates its file. NewScreenshotFile asks
 * PicturesDirectory for a folder, which it takes from the user's desktop settings file, and then
 * tries numbered names until one can be created. An empty string stands for "no such folder"
 * throughout, and leads to a bare file name in the current directory.
 */
#include "platform/window/screenshot_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/host/hostio.h"

namespace plat {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of a user-dirs.dirs line: "$HOME/..." or an absolute path in
// double quotes, with backslash escapes. "" when it is neither.
std::string DirValue(const std::string& quoted, const std::string& home) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return {};
  std::string raw;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
    raw += quoted[i];
  }
  // The test of raw[5] keeps a longer name such as $HOMEX from passing as $HOME.
  if (raw.rfind("$HOME", 0) == 0 && (raw.size() == 5 || raw[5] == '/')) return home.empty() ? "" : home + raw.substr(5);
  if (!raw.empty() && raw[0] == '/') return raw;
  return {};
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string PicturesDirectory() {
  const std::string home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') {
    if (home.empty()) return {};
    config = home + "/.config";
  }
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    // For an all-blank value the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    value.erase(value.find_last_not_of(" \t\r") + 1);
    // A malformed later line also replaces an earlier good one, with "".
    found = DirValue(value, home);  // the last line counts
  }
  // Both sides are trimmed, so "$HOME/" still equals the home directory.
  found = WithoutTrailingSlashes(found);
  // A pictures directory set to the home directory means there is none.
  if (found.empty() || found == WithoutTrailingSlashes(home) || !IsDirectory(found)) return {};
  return found;
}

std::string ScreenshotName(const std::tm& when, int n) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  std::string name = std::string("dkward-") + stamp;
  if (n > 1) name += "-" + std::to_string(n);
  return name + ".png";
}

int NewScreenshotFile(const std::tm& when, std::string& path) {
  const std::string pictures = PicturesDirectory();
  const std::string dir = pictures.empty() ? std::string() : pictures + "/";
  for (int n = 1; n < 100; ++n) {  // two in one second get numbers
    path = dir + ScreenshotName(when, n);
    const int fd = hostio::CreateExclusive(path, 0644);
    // Only a taken name is worth another number; other errors would likely recur.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace plat
