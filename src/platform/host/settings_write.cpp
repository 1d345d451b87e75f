// Writing one key of the platform settings file (the alarm setter's lead time).
#include <cctype>
#include <sstream>
#include <string>

#include "platform/core/exitcode.h"
#include "platform/host/dirlist.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "platform/host/settings.h"

namespace plat {

namespace {

// Blanks and tabs are dropped and letters lower-cased, so "Alarm.Lead = 5" gives "alarm.lead". A
// comment or a line without '=' gives "", which matches no real key.
std::string KeyOf(const std::string& line) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) return {};
  std::string key;
  for (char c : line.substr(0, eq))
    if (c != ' ' && c != '\t') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key.empty() || key[0] == '#' ? std::string() : key;
}

// Makes the directories above `path` that are missing.
void MakeParents(const std::string& path) {
  // The search starts at 1 to skip the root's slash: "/a/b/x.conf" makes "/a", then "/a/b".
  // Results are ignored, as a directory may already exist.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    MakeDirectory(path.substr(0, slash));
}

}  // namespace

// `key` is compared as it stands with KeyOf's result, so it must be lower-case and without blanks.
int SetPlatformSetting(const std::string& key, const std::string& value) {
  const std::string path = PlatformConfPath();
  if (path.empty()) return kErrPathNotFound;
  std::string text;
  // A file that exists but cannot be read here counts as not existing, which keeps it away from
  // ReplaceFile below.
  const bool exists = FileExists(path) && ReadWholeFile(path, text, 1 << 20);
  std::istringstream in(text);
  std::string line, out;
  bool written = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (KeyOf(line) == key) {
      if (written) continue;
      line = key + " = " + value;
      written = true;
    }
    out += line + "\n";
  }
  if (!written) out += key + " = " + value + "\n";
  int result = 0;
  if (exists) {
    result = ReplaceFile(path, out);
  } else {
    MakeParents(path);
    result = CreateNewFile(path, out);
  }
  ReloadConfig();
  return result;
}

}  // namespace plat
