// The state file:
//   deskward sync state 1
//   dir /absolute/path/of/the/item/directory
//   FILE <TAB> UID <TAB> PLACE <TAB> LOCALHASH <TAB> DIRHASH <TAB> SIZE <TAB> MTIME-NS <TAB> INODE
// one line per file, hashes in hexadecimal, text fields with tab, line end and
// backslash escaped. Later versions may add fields after the last; they are ignored.
#include "sync/state.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/hostfile.h"

namespace itemsync {

namespace {

// SaveState writes this as the first line and ReadState compares that line whole, so changing even
// one character makes every state file already on disk unreadable.
constexpr const char* kMagic = "deskward sync state 1";

// ReadState cuts lines and Split cuts fields at the raw characters, so neither a tab nor a line
// end may survive in a field. The backslash is doubled so that a literal backslash followed by "t"
// comes back as those two characters and not as a tab.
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
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    // Any other escaped character stands for itself, which is also how a doubled backslash becomes
    // a single one.
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
  }
  return out;
}

// The first `n` tab-separated fields of a line; false when it has fewer.
bool Split(std::string_view line, std::string_view* parts, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t tab = line.find('\t', at);
    // Only the last field wanted may end with the line; a tab after it ends it too, and so later
    // fields drop off.
    if (tab == std::string_view::npos && i + 1 < n) return false;
    parts[i] = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
    at = tab + 1;
  }
  return true;
}

bool Number(std::string_view s, int base, unsigned long long& out) {
  // 20 characters is the length of the largest 64-bit number in decimal.
  if (s.empty() || s.size() > 20) return false;
  out = 0;
  for (const char c : s) {
    // Hexadecimal letters count in lower case only, as SaveState writes them: "1f" in base 16
    // gives 1, then 1 * 16 + 15 = 31, while in base 10 the "f" is refused.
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
  // The last dot counts, so "a.b.ics" gives "a.b".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::uint64_t HashOf(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : bytes) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be sign-extended and
    // change the upper bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h == 0 ? 1 : h;
}

bool ReadState(const std::string& file, std::string& stateDir,
               const std::function<void(std::string&& name, Entry&& entry)>& take, std::string& error) {
  stateDir.clear();
  if (!plat::FileExists(file)) return true;
  std::FILE* in = plat::OpenReadStream(file);
  if (in == nullptr) {
    error = "cannot read " + file;
    return false;
  }
  // Read a block at a time, so that a large state is never in memory twice.
  const auto bad = [&](const std::string& why) {
    error = file + why;
    std::fclose(in);
    return false;
  };
  std::string pending;
  std::vector<char> block(1 << 20);
  int number = 0;
  for (;;) {
    // A count of 0 means either the end of the file or a failed read; ferror tells them apart
    // below, and must be asked before the stream is closed.
    const std::size_t got = std::fread(block.data(), 1, block.size(), in);
    if (got == 0) break;
    pending.append(block.data(), got);
    std::size_t at = 0;
    for (std::size_t nl; (nl = pending.find('\n', at)) != std::string::npos; at = nl + 1) {
      // The view points into `pending`, so whatever is kept from the line must be copied out
      // before the erase below; Field does that.
      const std::string_view line(pending.data() + at, nl - at);
      ++number;
      if (number == 1) {
        if (line != kMagic) return bad(" is not a sync state this version reads");
        continue;
      }
      if (number == 2) {
        if (line.rfind("dir ", 0) != 0) return bad(":2: not the directory of a sync state");
        stateDir = Field(line.substr(4));
        continue;
      }
      std::string_view f[8];
      unsigned long long local, dir, size, mtime, inode;
      if (!Split(line, f, 8) || !Number(f[3], 16, local) || !Number(f[4], 16, dir) || !Number(f[5], 10, size) ||
          !Number(f[6], 10, mtime) || !Number(f[7], 10, inode))
        return bad(":" + std::to_string(number) + ": not a line of a sync state");
      Entry e;
      e.uid = Field(f[1]);
      e.place = Field(f[2]);
      e.localHash = local;
      e.dirHash = dir;
      e.stamp = {size, static_cast<std::int64_t>(mtime), inode};
      // Entries are handed over as they are read, so a bad line or read error further on returns
      // false after `take` has already had the earlier ones.
      take(Field(f[0]), std::move(e));
    }
    pending.erase(0, at);  // a line without its end waits for the next block (or was never written whole)
  }
  const bool readError = std::ferror(in) != 0;
  std::fclose(in);
  if (readError) {
    error = "cannot read " + file;
    return false;
  }
  // Only complete lines are counted: an empty file or a lone first line fails here, while two
  // lines are a valid state without entries.
  if (number < 2) {
    error = file + " is not a sync state this version reads";
    return false;
  }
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
    // The UID is left out when the file name already gives it: "abc.ics" with UID "abc" gets an
    // empty field, which ReadState passes on as an empty uid.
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
