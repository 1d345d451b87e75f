// The state file:
//   deskward sync state 1
//   dir /absolute/path/of/the/item/directory
//   FILE <TAB> UID <TAB> PLACE <TAB> LOCALHASH <TAB> DIRHASH <TAB> SIZE <TAB> MTIME-NS <TAB> INODE
// one line per file, hashes in hexadecimal, text fields with tab, line end and
// backslash escaped. Later versions may add fields after the last; they are ignored.
#include "sync/state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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

// The first `n` tab-separated fields of a line; false when it has fewer.
bool Split(std::string_view line, std::string_view* parts, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos && i + 1 < n) return false;
    parts[i] = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
    at = tab + 1;
  }
  return true;
}

bool Number(std::string_view s, int base, unsigned long long& out) {
  if (s.empty() || s.size() > 20) return false;
  out = 0;
  for (const char c : s) {
    const int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    out = out * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(d);
  }
  return true;
}

std::string Field(std::string_view s) {
  return s.find('\\') == std::string_view::npos ? std::string(s) : Unescape(std::string(s));
}

}  // namespace

std::string UidOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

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
  state.entries.reserve(text.size() / 64);
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;  // a line without its end was never written whole
    const std::string_view line(text.data() + at, nl - at);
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
      state.dir = Field(line.substr(4));
      continue;
    }
    std::string_view f[8];
    unsigned long long local, dir, size, mtime, inode;
    if (!Split(line, f, 8) || !Number(f[3], 16, local) || !Number(f[4], 16, dir) || !Number(f[5], 10, size) ||
        !Number(f[6], 10, mtime) || !Number(f[7], 10, inode)) {
      error = file + ":" + std::to_string(number) + ": not a line of a sync state";
      return false;
    }
    Entry e;
    e.uid = Field(f[1]);
    e.place = Field(f[2]);
    e.localHash = local;
    e.dirHash = dir;
    e.stamp = {size, static_cast<std::int64_t>(mtime), inode};
    std::string name = Field(f[0]);
    state.entries.emplace_back(std::move(name), std::move(e));
  }
  if (number < 2) {
    error = file + " is not a sync state this version reads";
    return false;
  }
  auto& v = state.entries;
  const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(v.begin(), v.end(), byName)) std::stable_sort(v.begin(), v.end(), byName);
  v.erase(std::unique(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), v.end());
  return true;
}

std::string SaveState(const std::string& file, const State& state) {
  std::string text = std::string(kMagic) + "\ndir " + Escape(state.dir) + "\n";
  text.reserve(text.size() + state.entries.size() * 112);
  char numbers[96];
  for (const auto& [name, e] : state.entries) {
    std::snprintf(numbers, sizeof numbers, "\t%016llx\t%016llx\t%llu\t%lld\t%llu\n",
                  static_cast<unsigned long long>(e.localHash), static_cast<unsigned long long>(e.dirHash),
                  static_cast<unsigned long long>(e.stamp.size), static_cast<long long>(e.stamp.mtimeNs),
                  static_cast<unsigned long long>(e.stamp.inode));
    text += Escape(name);
    text += '\t';
    if (!e.uid.empty() && e.uid != UidOfName(name)) text += Escape(e.uid);
    text += '\t';
    text += Escape(e.place);
    text += numbers;
  }
  const int err = plat::FileExists(file) ? plat::ReplaceFile(file, text, 0600) : plat::CreateNewFile(file, text);
  if (err != 0) return "cannot write " + file + " (error " + std::to_string(err) + ")";
  return std::string();
}

}  // namespace itemsync
