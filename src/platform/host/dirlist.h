// A directory's entries and a new directory: what the utilities check and
// where their backups go.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct DirEntry {
  std::string name;
  bool regular = false;  // a regular file (a symbolic link is followed)
  std::uint64_t size = 0;
};

// The entries of `dir` but "." and "..", in byte order of their names;
// empty when it cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& dir);
// Makes one directory (mode 0777 before the umask). 0 when done, else the
// DOS error number (5 when something of that name is there).
int MakeDirectory(const std::string& path);

}  // namespace plat
