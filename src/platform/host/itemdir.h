// A directory of one file per item (a calendar or an address book kept as
// files): listing with the facts that tell a changed file, reading, writing
// under a temporary name then renaming, and removing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What tells that a file changed without reading it: its size, its
// modification time in nanoseconds and its inode.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

struct ItemFile {
  std::string name;  // without the directory
  FileStamp stamp;
};

// The regular files of `dir` whose names end in `suffix` and do not begin
// with '.', in byte order. False with `error` set when the directory cannot
// be read.
bool ListItemFiles(const std::string& dir, const std::string& suffix, std::vector<ItemFile>& out,
                   std::string& error);

// The whole file dir/name (at most `limit` bytes); false when it cannot be read.
bool ReadItemFile(const std::string& dir, const std::string& name, std::string& out, std::size_t limit);

// Writes dir/name as a whole: a hidden temporary beside it, flushed to the
// disk, renamed over the name; FlushItemDir makes the run's new names durable.
// "" when done (the new file's stamp in `stamp`), else the host's reason.
std::string WriteItemFile(const std::string& dir, const std::string& name, const std::string& bytes,
                          FileStamp& stamp);

// Removes dir/name; a file already gone counts as removed. "" or the reason.
std::string RemoveItemFile(const std::string& dir, const std::string& name);

// Flushes the directory (the names of the files renamed in) to the disk.
void FlushItemDir(const std::string& dir);

// The absolute path of an existing `path`, links resolved; "" when it has none.
std::string AbsolutePath(const std::string& path);

// True when `dir` is a directory that can be entered.
bool IsDirectory(const std::string& dir);

}  // namespace plat
