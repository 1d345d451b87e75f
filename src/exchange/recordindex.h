// The first record of a record file headed by each of a few day keys, found
// by one pass over the file and remembered in the state directory for as long
// as the file stays as it was, so that a command run every minute reads a
// century of records only when they changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace exchange {

inline constexpr const char* kRecordIndexFile = "record-index";
inline constexpr long kNoRecord = -1;

// For each key, the number of the first record of `file` (current directory,
// any letter case, read only) whose heading (length byte, then characters)
// equals it, else kNoRecord. A file that cannot be read gives kNoRecord for
// every key and a line in `problems`.
std::vector<long> FirstRecordsKeyed(const std::string& file, std::uint32_t recordSize,
                                    const std::vector<std::string>& keys, std::vector<std::string>& problems);

}  // namespace exchange
