// The day key and the two key lists from which the month grid marks its days.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calendar {

// Month/day/two-digit year without leading zeros: 3/7/94, 12/25/94, 1/1/00.
std::string DayKey(int month, int day, int year);

// The first 10 characters of the heading of every record of one file, one
// entry a record however many there are. Only an entry that can equal a day
// key (1 to 8 characters, none of them code 0) can be found, so those are
// kept, packed into a number, sorted with their record numbers. A record
// number at or past `size` (the records loaded) has no entry.
struct KeyList {
  std::uint32_t size = 0;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
};

extern KeyList NoteKeys;     // HAPPOINT.DAT
extern KeyList PlannerKeys;  // HDAILY.DAT

constexpr std::size_t kKeyLength = 10;

// The record numbers below `count` whose entry equals `key`, in rising order.
std::vector<std::uint32_t> RecordsKeyed(const KeyList& list, const std::string& key, std::uint32_t count);
// The first record below `count` whose entry equals `key`.
bool FirstKeyed(const KeyList& list, const std::string& key, std::uint32_t count, std::uint32_t& record);
bool AnyKeyed(const KeyList& list, const std::string& key, std::uint32_t count);

// Both count their file first (noteCount, dailyCount). A file that cannot be
// opened gives count 0 and an empty list.
void LoadNoteKeys();
void LoadPlannerKeys();

// Calls `use` with the number and the heading of each of the records 0 to
// count - 1 of a file of such records (note and daily records both begin with
// their heading), read in large blocks, until `use` returns false; fewer when
// the file is shorter or a read fails, none when it cannot be opened. Leaves
// no ioStatus behind.
void ScanHeadings(const std::string& file, std::uint32_t recordSize, std::uint32_t count,
                  const std::function<bool(std::uint32_t, std::string_view)>& use);

}  // namespace calendar
