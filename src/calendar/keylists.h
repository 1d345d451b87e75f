// The day key and the two key lists from which the month grid marks its days.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace calendar {

// Month/day/two-digit year without leading zeros: 3/7/94, 12/25/94, 1/1/00.
std::string DayKey(int month, int day, int year);

// The first 10 characters of the heading of every record of one file, one
// entry a record however many there are, indexed by that text: `first` gives
// the lowest record carrying it and `next` the following one, kNone ending
// the chain. A record number at or past `size` (the records loaded) has no
// entry.
struct KeyList {
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  std::uint32_t size = 0;
  std::unordered_map<std::string, std::uint32_t> first;
  std::vector<std::uint32_t> next;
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

// The headings of records 0 to count - 1 of a file of such records (note and
// daily records both begin with their heading), read in large blocks; fewer
// when the file is shorter, none when it cannot be opened.
std::vector<std::string> ReadHeadings(const std::string& file, std::uint32_t recordSize, std::uint32_t count);

}  // namespace calendar
