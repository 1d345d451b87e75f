// The remembered first records of day keys: one line per file in the state
// directory, "VERSION FILE KEY=N ...", N being - for no record.
#include "exchange/recordindex.h"

#include <cstring>
#include <sstream>

#include "platform/host/readonly.h"
#include "platform/host/statefile.h"

namespace exchange {

namespace {

constexpr std::size_t kIndexLimit = 1u << 20;
constexpr std::size_t kIndexLines = 16;

bool HeadingIs(const std::uint8_t* record, const std::string& key) {
  return record[0] == key.size() && std::memcmp(record + 1, key.data(), key.size()) == 0;
}

// The device and inode part of a version: the same file, in whatever state.
std::string FileOf(const std::string& version) {
  const std::size_t first = version.find(':');
  const std::size_t second = first == std::string::npos ? first : version.find(':', first + 1);
  return version.substr(0, second);
}

// The records the index holds for the keys, when its line is of this very
// state of the file and names every key.
bool FromIndex(const std::string& index, const std::string& version, const std::string& file,
               const std::vector<std::string>& keys, std::vector<long>& found) {
  std::istringstream lines(index);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string v, f;
    if (!(words >> v >> f) || v != version || f != file) continue;
    found.assign(keys.size(), kNoRecord);
    std::vector<bool> named(keys.size(), false);
    std::string pair;
    while (words >> pair) {
      const std::size_t eq = pair.find('=');
      if (eq == std::string::npos) return false;
      const std::string key = pair.substr(0, eq);
      const std::string number = pair.substr(eq + 1);
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] != key) continue;
        named[k] = true;
        if (number == "-") continue;
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
          return false;
        found[k] = std::stol(number);
      }
    }
    for (const bool n : named)
      if (!n) return false;
    return true;
  }
  return false;
}

// Each found record still carries its key.
bool StillHeaded(const std::string& file, std::uint32_t recordSize, const std::vector<std::string>& keys,
                 const std::vector<long>& found) {
  std::vector<std::uint8_t> record(recordSize);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (found[k] == kNoRecord) continue;
    std::string error;
    if (!plat::ReadRecordAt(file, recordSize, static_cast<std::uint32_t>(found[k]), record.data(), error) ||
        !HeadingIs(record.data(), keys[k]))
      return false;
  }
  return true;
}

void Remember(const std::string& index, const std::string& version, const std::string& file,
              const std::vector<std::string>& keys, const std::vector<long>& found) {
  std::string line = version + " " + file;
  for (std::size_t k = 0; k < keys.size(); ++k)
    line += " " + keys[k] + "=" + (found[k] == kNoRecord ? std::string("-") : std::to_string(found[k]));
  std::string updated = line + "\n";
  std::istringstream lines(index);
  std::string old;
  std::size_t kept = 1;
  while (std::getline(lines, old) && kept < kIndexLines) {
    std::istringstream words(old);
    std::string v, f;
    if (!(words >> v >> f) || (FileOf(v) == FileOf(version) && f == file)) continue;
    updated += old + "\n";
    ++kept;
  }
  std::string error;
  plat::WriteStateFile(kRecordIndexFile, updated, error);  // without it, the next run reads the file again
}

}  // namespace

std::vector<long> FirstRecordsKeyed(const std::string& file, std::uint32_t recordSize,
                                    const std::vector<std::string>& keys, std::vector<std::string>& problems) {
  std::vector<long> found(keys.size(), kNoRecord);
  bool settled = false;
  const std::string version = plat::FileVersion(file, settled);
  std::string index;
  std::string error;
  if (!version.empty() && plat::ReadStateFile(kRecordIndexFile, index, kIndexLimit, error) &&
      FromIndex(index, version, file, keys, found) && StillHeaded(file, recordSize, keys, found))
    return found;

  found.assign(keys.size(), kNoRecord);
  std::size_t missing = keys.size();
  const bool ok = plat::ReadRecordsReadOnly(
      file, recordSize,
      [&](std::uint32_t n, const std::uint8_t* bytes) {
        for (std::size_t k = 0; k < keys.size(); ++k)
          if (found[k] == kNoRecord && HeadingIs(bytes, keys[k])) {
            found[k] = n;
            --missing;
          }
        return missing > 0;
      },
      error);
  if (!ok) {
    problems.push_back(error);
    return std::vector<long>(keys.size(), kNoRecord);
  }
  // The version was taken before the pass: a change meanwhile shows at the
  // next run. A file changed a moment ago is read again next time.
  if (!version.empty() && settled) Remember(index, version, file, keys, found);
  return found;
}

}  // namespace exchange
