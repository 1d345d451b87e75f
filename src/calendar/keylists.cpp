// The day key and the key lists of HAPPOINT.DAT and HDAILY.DAT.
#include "calendar/keylists.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "notes/noterec.h"
#include "planner/dailyrec.h"
#include "platform/files.h"

namespace calendar {

// Both lists are snapshots: a later change to a file shows only after the matching load function
// runs again.
KeyList NoteKeys;
KeyList PlannerKeys;

namespace {

constexpr std::uint32_t kHeadingBytes = 81;  // length byte and 80 characters
constexpr std::uint32_t kRecordsAtOnce = 4096;

KeyList Index(const std::vector<std::string>& headings) {
  KeyList list;
  list.size = static_cast<std::uint32_t>(headings.size());
  list.next.assign(headings.size(), KeyList::kNone);
  list.first.reserve(headings.size());
  // From the last record down, so that every chain runs in rising order.
  for (std::uint32_t r = list.size; r-- > 0;) {
    // Headings that agree in their first kKeyLength characters share a chain, so a caller needing
    // an exact match must compare the whole heading. For headings A, B, A the loop ends with
    // first[A] = 0, next[0] = 2 and next[2] = kNone.
    const auto [it, added] = list.first.try_emplace(headings[r].substr(0, kKeyLength), r);
    if (!added) {
      list.next[r] = it->second;
      it->second = r;
    }
  }
  return list;
}

std::uint32_t FirstOf(const KeyList& list, const std::string& key) {
  const auto it = list.first.find(key);
  return it == list.first.end() ? KeyList::kNone : it->second;
}

}  // namespace

std::string DayKey(int month, int day, int year) {
  const std::string y = std::to_string(year);
  // No zero padding of month or day: March 9, 1994 gives 3/9/94, and the same day in 2005 gives
  // 3/9/05. Years a century apart share a key.
  return std::to_string(month) + "/" + std::to_string(day) + "/" + (y.size() > 2 ? y.substr(y.size() - 2) : y);
}

std::vector<std::uint32_t> RecordsKeyed(const KeyList& list, const std::string& key, std::uint32_t count) {
  std::vector<std::uint32_t> found;
  // Chains rise, so the first record at or past count ends the search without losing a valid one.
  for (std::uint32_t r = FirstOf(list, key); r != KeyList::kNone && r < count; r = list.next[r])
    found.push_back(r);
  return found;
}

bool FirstKeyed(const KeyList& list, const std::string& key, std::uint32_t count, std::uint32_t& record) {
  const std::uint32_t r = FirstOf(list, key);
  // The chain's head is its lowest record, so if it fails the bound the others do too; record is
  // then left unchanged.
  if (r == KeyList::kNone || r >= count) return false;
  record = r;
  return true;
}

bool AnyKeyed(const KeyList& list, const std::string& key, std::uint32_t count) {
  std::uint32_t record = 0;
  return FirstKeyed(list, key, count, record);
}

std::vector<std::string> ReadHeadings(const std::string& file, std::uint32_t recordSize, std::uint32_t count) {
  std::vector<std::string> headings;
  plat::RecordChannel channel{-1, recordSize, "ReadHeadings"};
  plat::ChannelOpen(channel, file);
  if (channel.fd < 0) {
    plat::IoResult();
    return headings;
  }
  headings.reserve(count);
  std::vector<std::uint8_t> fields(static_cast<std::size_t>(kRecordsAtOnce) * kHeadingBytes);
  while (headings.size() < count) {
    const auto from = static_cast<std::uint32_t>(headings.size());
    // A count of 5000 is read as 4096 records and then 904, so the buffer never needs to hold more
    // than one batch.
    const std::uint32_t want = std::min(kRecordsAtOnce, count - from);
    const std::uint32_t got = plat::ChannelReadFields(channel, from, want, 0, kHeadingBytes, fields.data());
    for (std::uint32_t i = 0; i < got; ++i) {
      const std::uint8_t* field = fields.data() + static_cast<std::size_t>(i) * kHeadingBytes;
      // A length byte of 200 is taken as 80, which keeps the string inside its own 81-byte field.
      const std::size_t length = field[0] > kHeadingBytes - 1 ? kHeadingBytes - 1 : field[0];
      headings.emplace_back(reinterpret_cast<const char*>(field + 1), length);
    }
    // A short read ends the loop, so the result may hold fewer than count headings; the list's
    // size tells how many records it covers.
    if (got < want) break;
  }
  plat::ChannelClose(channel);
  plat::IoResult();
  return headings;
}

void LoadNoteKeys() {
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  // The count just taken bounds this reading, so counting has to come first.
  NoteKeys = Index(ReadHeadings("HAPPOINT.DAT", notes::kNoteRecordSize, notes::noteCount));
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
  PlannerKeys = Index(ReadHeadings("HDAILY.DAT", planner::kDailyRecordSize, planner::dailyCount));
  // Besides leaving the last record current, as for the notes, this test keeps size - 1 from
  // wrapping when there are no records.
  if (PlannerKeys.size > 0) {
    planner::OpenDailyFile("HDAILY.DAT");
    planner::ReadDaily(PlannerKeys.size - 1);
    planner::CloseDailyFile();
  }
  plat::IoResult();
}

}  // namespace calendar
