// The state file:
//   deskward sync state 1
//   dir /absolute/path/of/the/item/directory
//   FILE <TAB> UID <TAB> PLACE <TAB> LOCALHASH <TAB> DIRHASH <TAB> SIZE <TAB> MTIME-NS <TAB> INODE
// one line per file, hashes in hexadecimal, text fields with tab, line end and
// backslash escaped. Later versions may add fields after the last; they are ignored.
#include "sync/state.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/hostfile.h"

namespace itemsync {

namespace {

constexpr const char* kMagic = "deskward sync state 1";

std::string Escape(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
  }
  return out;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    parts.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return parts;
    at = tab + 1;
  }
}

bool Number(const std::string& s, int base, unsigned long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoull(s.c_str(), &end, base);
  return end != nullptr && *end == '\0';
}

}  // namespace

std::uint64_t HashOf(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h == 0 ? 1 : h;
}

bool LoadState(const std::string& file, State& state, std::string& error) {
  state = State{};
  if (!plat::FileExists(file)) return true;
  std::string text;
  if (!plat::ReadWholeFile(file, text, std::size_t(1) << 30)) {
    error = "cannot read " + file;
    return false;
  }
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;  // a line without its end was never written whole
    const std::string line = text.substr(at, nl - at);
    at = nl + 1;
    ++number;
    if (number == 1) {
      if (line != kMagic) {
        error = file + " is not a sync state this version reads";
        return false;
      }
      continue;
    }
    if (number == 2) {
      if (line.rfind("dir ", 0) != 0) break;
      state.dir = Unescape(line.substr(4));
      continue;
    }
    const std::vector<std::string> f = Split(line);
    unsigned long long local, dir, size, mtime, inode;
    if (f.size() < 8 || !Number(f[3], 16, local) || !Number(f[4], 16, dir) || !Number(f[5], 10, size) ||
        !Number(f[6], 10, mtime) || !Number(f[7], 10, inode)) {
      error = file + ":" + std::to_string(number) + ": not a line of a sync state";
      return false;
    }
    Entry e;
    e.uid = Unescape(f[1]);
    e.place = Unescape(f[2]);
    e.localHash = local;
    e.dirHash = dir;
    e.stamp = {size, static_cast<std::int64_t>(mtime), inode};
    state.byFile[Unescape(f[0])] = std::move(e);
  }
  if (number < 2) {
    error = file + " is not a sync state this version reads";
    return false;
  }
  return true;
}

std::string SaveState(const std::string& file, const State& state) {
  std::string text = std::string(kMagic) + "\ndir " + Escape(state.dir) + "\n";
  text.reserve(text.size() + state.byFile.size() * 96);
  char numbers[96];
  for (const auto& [name, e] : state.byFile) {
    std::snprintf(numbers, sizeof numbers, "\t%016llx\t%016llx\t%llu\t%lld\t%llu\n",
                  static_cast<unsigned long long>(e.localHash), static_cast<unsigned long long>(e.dirHash),
                  static_cast<unsigned long long>(e.stamp.size), static_cast<long long>(e.stamp.mtimeNs),
                  static_cast<unsigned long long>(e.stamp.inode));
    text += Escape(name) + "\t" + Escape(e.uid) + "\t" + Escape(e.place) + numbers;
  }
  const int err = plat::FileExists(file) ? plat::ReplaceFile(file, text, 0600) : plat::CreateNewFile(file, text);
  if (err != 0) return "cannot write " + file + " (error " + std::to_string(err) + ")";
  return std::string();
}

}  // namespace itemsync
