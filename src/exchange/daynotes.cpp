// Day notes for the importers: found and added the way the calendar does.
#include "exchange/daynotes.h"

#include <algorithm>
#include <cstring>

#include "platform/host/files.h"
#include "records/keylists.h"
#include "records/noterec.h"

namespace exchange {

namespace {

// Keeps an index in memory of which record holds each day, and appends rows to a day's note
// through the shared buffer notes::noteRecord. LoadDayNotes comes first and fills the index from
// the headings in the file. AppendToDayNote then picks a record, adds the rows, writes it and
// updates the index, so later calls find the note just made.
constexpr const char* kFile = "HAPPOINT.DAT";

std::vector<std::string> RowsOf(const notes::NoteRecord& r) {
  std::vector<std::string> rows;
  for (int i = 0; i < kDayNoteRows; ++i) {
    std::string row(reinterpret_cast<const char*>(r.body) + 1 + kDayNoteColumns * i, kDayNoteColumns);
    std::replace(row.begin(), row.end(), '\0', ' ');
    // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

bool Contains(const std::vector<std::string>& note, const std::vector<std::string>& rows) {
  return std::search(note.begin(), note.end(), rows.begin(), rows.end()) != note.end();
}

}  // namespace

DayNotes LoadDayNotes() {
  DayNotes d;
  plat::IoResult();
  notes::OpenNoteFile(kFile);
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  plat::IoResult();
  d.count = notes::noteCount;
  calendar::ScanHeadings(kFile, notes::kNoteRecordSize, d.count, [&d](std::uint32_t n, std::string_view key) {
    if (key.empty()) {
      d.free.push_back(n);
    } else {
      d.firstByKey.emplace(std::string(key), n);  // the first record of a key stays
    }
    return true;
  });
  return d;
}

AppendOutcome AppendToDayNote(DayNotes& d, const std::string& key, const std::vector<std::string>& rows,
                              bool dryRun) {
  const auto found = d.firstByKey.find(key);
  notes::NoteRecord& r = notes::noteRecord;
  std::uint32_t target;
  int start = 0;
  if (found != d.firstByKey.end()) {
    target = found->second;
    plat::IoResult();
    notes::OpenNoteFile(kFile);
    notes::ReadNote(target);
    // Taken before the close, so that it tells of the open and the read alone.
    const bool read = plat::IoResult() == 0;
    notes::CloseNoteFile();
    plat::IoResult();
    if (!read) return AppendOutcome::kTooLong;
    const std::vector<std::string> note = RowsOf(r);
    if (Contains(note, rows)) return AppendOutcome::kAlreadyThere;
    for (int i = 0; i < kDayNoteRows; ++i)
      if (!note[static_cast<std::size_t>(i)].empty()) start = i + 1;
  } else {
    target = d.free.empty() ? d.count : d.free.back();
    std::memset(&r, 0, sizeof r);
    notes::SetHeading(r, key);
  }
  // With row 4 the last one filled, start is 5: 11 more rows fit (5 + 11 = 16), 12 do not.
  if (start + static_cast<int>(rows.size()) > kDayNoteRows) return AppendOutcome::kTooLong;
  if (dryRun) return AppendOutcome::kAdded;
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::memcpy(r.body + 1 + kDayNoteColumns * (start + static_cast<int>(i)), rows[i].data(),
                std::min<std::size_t>(rows[i].size(), kDayNoteColumns));
  notes::OpenNoteFile(kFile);
  notes::WriteNote(target);  // at the count this adds the record
  notes::CloseNoteFile();
  // The index changes only after the write, so a write that throws leaves it as it was. With count
  // 12 and no free record, target is 12 and count becomes 13.
  if (found == d.firstByKey.end()) {
    if (target == d.count) {
      ++d.count;
    } else {
      d.free.pop_back();
    }
    d.firstByKey[key] = target;
  }
  return AppendOutcome::kAdded;
}

}  // namespace exchange
