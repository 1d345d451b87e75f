/*
 * Reads a directory into a name-sorted list and creates single directories. Failure shows only in
 * the returned value, so an unreadable directory looks the same as an empty one.
 */
#include "platform/host/dirlist.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/exitcode.h"

namespace plat {

std::vector<DirEntry> ListDirectory(const std::string& dir) {
  std::vector<DirEntry> entries;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return entries;
  // stat resolves names against the working directory, so each needs its directory in front:
  // "logs" gives "logs/", while "/" stays as it is.
  const std::string prefix = dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/");
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    struct stat st {};
    // An entry that stat cannot follow, such as a dangling link, is still listed, with size 0.
    if (stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      entry.regular = true;
      entry.size = static_cast<std::uint64_t>(st.st_size);
    }
    entries.push_back(entry);
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

int MakeDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return 0;
  return errno == EEXIST ? kErrAccessDenied : DosErrorFromErrno(errno);
}

}  // namespace plat
