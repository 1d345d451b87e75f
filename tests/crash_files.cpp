/*
 * Holds a data directory as a map of names to bytes, writes such a map back to disk, and judges
 * what a killed run left against the maps from before and after a full run. Snapshot and Restore
 * touch the disk; Differences, CutInOneWrite and Faults work on maps alone. Faults lets RecordSize
 * choose the rule: files with a record size are checked record by record, the others as one piece.
 */
#include "crash_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace dktest::crash {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The pointer leads into the map, so it holds only as long as that entry does. nullptr means no
// such file, which keeps a missing file apart from an empty one.
const std::string* Find(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

// At least one of `before` and `after` must be non-null, since each stands in for the other when
// that one is missing, and `size` must not be 0.
void CheckRecords(const std::string& name, std::size_t size, const std::string* before, const std::string* after,
                  const std::string& killed, std::vector<std::string>& faults) {
  const std::string& a = after != nullptr ? *after : *before;
  const std::string& b = before != nullptr ? *before : *after;
  if (killed.size() % size != 0) {
    faults.push_back(name + ": " + std::to_string(killed.size()) + " bytes, not a whole number of records");
    return;
  }
  if (before == nullptr || after == nullptr) {
    // Made or removed by the run: there whole or not at all.
    if (killed != a) faults.push_back(name + ": made in part (" + std::to_string(killed.size()) + " bytes)");
    return;
  }
  // A file growing from 2 to 4 records may be found with 3, but not with 1 or 5. Records are still
  // compared after a bad count.
  const std::size_t low = std::min(b.size(), a.size()), high = std::max(b.size(), a.size());
  if (killed.size() < low || killed.size() > high)
    faults.push_back(name + ": " + std::to_string(killed.size() / size) + " records, neither as many as before nor after");
  for (std::size_t at = 0; at + size <= killed.size(); at += size) {
    const std::string rec = killed.substr(at, size);
    // Each record is judged alone, so old and new ones may be mixed in one file. The bounds come
    // first because compare throws when `at` lies past the end.
    const bool old = at + size <= b.size() && b.compare(at, size, rec) == 0;
    const bool now = at + size <= a.size() && a.compare(at, size, rec) == 0;
    if (!old && !now) faults.push_back(name + ": record " + std::to_string(at / size) + " is neither its old nor its new bytes");
  }
}

}  // namespace

std::string ReadWhole(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteWhole(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
// "A/HNOTE.DAT" becomes "hnote.dat" and gives 1582.
std::size_t RecordSize(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  static const std::map<std::string, std::size_t> kSizes = {
      {"hnote.dat", 1582},   {"happoint.dat", 1582}, {"hremind.dat", 1582}, {"hphnote.dat", 1582},
      {"hfacts.dat", 1582},  {"info.inf", 1582},     {"journal.inf", 1582}, {"todo.lst", 1582},
      {"hdaily.dat", 1458},  {"hbphone.dat", 1196},
  };
  const auto it = kSizes.find(Lower(name));
  return it == kSizes.end() ? 0 : it->second;
}

Files Snapshot(const std::string& dir) {
  Files files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // The two tests below follow links, so a link must be dropped before them.
    if (e.is_symlink(ec)) continue;
    if (e.is_regular_file(ec)) files[name] = ReadWhole(e.path());
    if (e.is_directory(ec))
      for (const auto& f : fs::directory_iterator(e.path(), ec))
        if (f.is_regular_file(ec) && !f.is_symlink(ec)) files[name + "/" + f.path().filename().string()] = ReadWhole(f.path());
  }
  return files;
}

bool IsTemporary(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return name[slash == std::string::npos ? 0 : slash + 1] == '.';
}

// Clearing first removes files that `files` does not name. Subdirectories come back only through
// the files in them, so an empty one is not made again.
void Restore(const std::string& dir, const Files& files) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    fs::create_directories((fs::path(dir) / name).parent_path());
    WriteWhole(fs::path(dir) / name, bytes);
  }
}

std::string Differences(const Files& got, const Files& want) {
  std::string out;
  const auto size = [](const std::string* f) { return f == nullptr ? std::string("none") : std::to_string(f->size()); };
  std::map<std::string, int> names;
  for (const auto& f : got) names[f.first] = 1;
  for (const auto& f : want) names[f.first] = 1;
  for (const auto& [name, unused] : names) {
    const std::string* g = Find(got, name);
    const std::string* w = Find(want, name);
    if (g == nullptr || w == nullptr || *g != *w) out += name + ": " + size(g) + " bytes, wanted " + size(w) + "\n";
  }
  return out;
}

bool CutInOneWrite(const Files& from, const Files& to, const Files& killed) {
  constexpr std::size_t kPage = 4096;
  int cut = 0;
  for (const auto& [name, bytes] : killed) {
    const std::string* f = Find(from, name);
    const std::string* t = Find(to, name);
    if ((f != nullptr && bytes == *f) || (t != nullptr && bytes == *t)) continue;
    if (t == nullptr) return false;
    const std::string old = f != nullptr ? *f : std::string();
    bool found = false;
    // Tries each page boundary inside the new contents: 10000 bytes give 4096 and 8192, while 4096
    // bytes or fewer give none. Where the old file ends before the boundary, the cut file must end
    // right there.
    for (std::size_t p = kPage; p < t->size() && !found; p += kPage)
      found = bytes == t->substr(0, p) + (p < old.size() ? old.substr(p) : std::string());
    if (!found || ++cut > 1) return false;
  }
  for (const auto& [name, bytes] : to)
    if (Find(from, name) != nullptr && Find(killed, name) == nullptr) return false;
  // A directory whose files all match whole has no cut and gives false.
  return cut == 1;
}

std::vector<std::string> Faults(const Files& before, const Files& after, const Files& killed, int* leftovers) {
  std::vector<std::string> faults;
  int temps = 0;
  for (const auto& [name, bytes] : killed) {
    const std::string* b = Find(before, name);
    const std::string* a = Find(after, name);
    if (b == nullptr && a == nullptr) {
      if (IsTemporary(name)) {
        ++temps;
      } else {
        faults.push_back(name + ": a file neither before nor after");
      }
      continue;
    }
    const std::size_t size = RecordSize(name);
    if (size != 0) {
      CheckRecords(name, size, b, a, bytes, faults);
    } else if (!(b != nullptr && bytes == *b) && !(a != nullptr && bytes == *a)) {
      faults.push_back(name + ": neither its old nor its new contents");
    }
  }
  // Only a file present both before and after must be there. One the run makes may not exist yet,
  // and one it removes may be gone already.
  for (const auto& [name, bytes] : before)
    if (Find(killed, name) == nullptr && Find(after, name) != nullptr) faults.push_back(name + ": gone");
  if (leftovers != nullptr) *leftovers = temps;
  return faults;
}

}  // namespace dktest::crash
