// The day key and the key lists of HAPPOINT.DAT and HDAILY.DAT.
#include "records/keylists.h"

#include <algorithm>

#include "platform/host/files.h"
#include "records/dailyrec.h"
#include "records/noterec.h"

namespace calendar {

// Sorted lists in memory lead from a day key to the records whose headings start with it, so
// lookups need no file access. The two loaders count the records of their file, and LoadKeys then
// gathers the headings through ScanHeadings and sorts them. The lists show the files as they were
// at loading. Lookups take the current record count from the caller and leave out entries at or
// beyond it.
KeyList NoteKeys;
KeyList PlannerKeys;

namespace {

constexpr std::uint32_t kHeadingBytes = 81;  // length byte and 80 characters
constexpr std::uint32_t kRecordsAtOnce = 4096;

// The longest day key, such as 12/31/94, has eight characters and just fills a 64-bit number.
constexpr std::size_t kPackedLength = 8;

// The text as a number, one byte a character from the lowest; false for a
// text that no day key can equal.
bool Pack(std::string_view text, std::uint64_t& packed) {
  if (text.empty() || text.size() > kPackedLength) return false;
  packed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A zero byte would pack to the same number as the shorter text without it.
    if (text[i] == '\0') return false;
    // "1/2" packs to 0x322F31. The cast through unsigned char keeps bytes above 127 from spreading
    // their sign into the higher places. The numbers serve to test equality; their order is not
    // that of the dates.
    packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  }
  return true;
}

KeyList LoadKeys(const std::string& file, std::uint32_t recordSize, std::uint32_t count) {
  KeyList list;
  list.entries.reserve(count);
  ScanHeadings(file, recordSize, count, [&list](std::uint32_t r, std::string_view heading) {
    std::uint64_t packed = 0;
    if (Pack(heading.substr(0, kKeyLength), packed)) list.entries.emplace_back(packed, r);
    // Counts the records scanned, including those whose heading gave no entry, so size - 1 is the
    // last record read.
    list.size = r + 1;
    return true;
  });
  // Pairs sort by key and then by record number, which lets lookups search by halves and find the
  // lowest record first.
  std::sort(list.entries.begin(), list.entries.end());
  return list;
}

// The entries carrying the key, in rising record order.
auto Carrying(const KeyList& list, const std::string& key) {
  std::uint64_t packed = 0;
  if (!Pack(key, packed)) return std::make_pair(list.entries.end(), list.entries.end());
  // Record 0 is the lowest possible partner, so the search lands on the key's first entry.
  const auto from = std::lower_bound(list.entries.begin(), list.entries.end(), std::make_pair(packed, std::uint32_t{0}));
  auto to = from;
  while (to != list.entries.end() && to->first == packed) ++to;
  return std::make_pair(from, to);
}

}  // namespace

std::string DayKey(int month, int day, int year) {
  const std::string y = std::to_string(year);
  // Keeps the last two digits: 1994 gives "94" and 2005 gives "05".
  return std::to_string(month) + "/" + std::to_string(day) + "/" + (y.size() > 2 ? y.substr(y.size() - 2) : y);
}

std::vector<std::uint32_t> RecordsKeyed(const KeyList& list, const std::string& key, std::uint32_t count) {
  std::vector<std::uint32_t> found;
  const auto [from, to] = Carrying(list, key);
  for (auto it = from; it != to && it->second < count; ++it) found.push_back(it->second);
  return found;
}

bool FirstKeyed(const KeyList& list, const std::string& key, std::uint32_t count, std::uint32_t& record) {
  const auto [from, to] = Carrying(list, key);
  // Records rise within a key, so if the first is out of range the rest are too.
  if (from == to || from->second >= count) return false;
  record = from->second;
  return true;
}

bool AnyKeyed(const KeyList& list, const std::string& key, std::uint32_t count) {
  std::uint32_t record = 0;
  return FirstKeyed(list, key, count, record);
}

void ScanHeadings(const std::string& file, std::uint32_t recordSize, std::uint32_t count,
                  const std::function<bool(std::uint32_t, std::string_view)>& use) {
  plat::RecordChannel channel{-1, recordSize, "ScanHeadings"};
  plat::ChannelOpen(channel, file);
  if (channel.fd < 0) {
    plat::IoResult();
    return;
  }
  // Room for one batch, at most 4096 headings of 81 bytes, and less when the file has fewer
  // records.
  std::vector<std::uint8_t> fields(static_cast<std::size_t>(std::min(kRecordsAtOnce, count)) * kHeadingBytes);
  std::uint32_t from = 0;
  bool more = true;
  while (more && from < count) {
    const std::uint32_t want = std::min(kRecordsAtOnce, count - from);
    const std::uint32_t got = plat::ChannelReadFields(channel, from, want, 0, kHeadingBytes, fields.data());
    for (std::uint32_t i = 0; i < got && more; ++i) {
      const std::uint8_t* field = fields.data() + static_cast<std::size_t>(i) * kHeadingBytes;
      const std::size_t length = field[0] > kHeadingBytes - 1 ? kHeadingBytes - 1 : field[0];
      // The view points into the batch buffer, which the next read overwrites, so `use` must copy
      // what it wants to keep. Returning false ends both loops, and the channel is still closed
      // below.
      more = use(from + i, std::string_view(reinterpret_cast<const char*>(field + 1), length));
    }
    from += got;
    // A short read ends the scan, so a count larger than the file holds cannot keep the loop
    // going.
    if (got < want) break;
  }
  plat::ChannelClose(channel);
  plat::IoResult();
}

void LoadNoteKeys() {
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  NoteKeys = LoadKeys("HAPPOINT.DAT", notes::kNoteRecordSize, notes::noteCount);
  // The current note record ends as a record-by-record load leaves it: on
  // the last record.
  if (NoteKeys.size > 0) {
    notes::OpenNoteFile("HAPPOINT.DAT");
    notes::ReadNote(NoteKeys.size - 1);
    notes::CloseNoteFile();
  }
  plat::IoResult();  // a file that could not be opened just has no keys
}

void LoadPlannerKeys() {
  planner::OpenDailyFile("HDAILY.DAT");
  planner::CountDailyRecords();
  planner::CloseDailyFile();
  PlannerKeys = LoadKeys("HDAILY.DAT", planner::kDailyRecordSize, planner::dailyCount);
  // Leaves dailyRecord on the last record scanned, as LoadNoteKeys does for the notes. The test
  // also keeps size - 1 from wrapping round when there are no records.
  if (PlannerKeys.size > 0) {
    planner::OpenDailyFile("HDAILY.DAT");
    planner::ReadDaily(PlannerKeys.size - 1);
    planner::CloseDailyFile();
  }
  plat::IoResult();
}

}  // namespace calendar
