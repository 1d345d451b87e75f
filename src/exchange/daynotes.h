// Appending text to the day notes of HAPPOINT.DAT through the note channel.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace exchange {

constexpr int kDayNoteColumns = 49;
constexpr int kDayNoteRows = 16;  // the rows the calendar's editor reaches

// Which record carries each day, and the free records, as Add would see them.
struct DayNotes {
  std::map<std::string, std::uint32_t> firstByKey;  // the record the calendar shows for each day key
  std::vector<std::uint32_t> free;                 // records with an empty heading, ascending
  std::uint32_t count = 0;
};

DayNotes LoadDayNotes();

enum class AppendOutcome { kAdded, kAlreadyThere, kTooLong };

// Appends `rows` (code page 437, at most kDayNoteColumns each) below the last
// non-empty row of the day's note (the first record of its key, the one the
// calendar views and updates), or makes the note in the highest free
// record, else at the end. Rows already present in the note, in a run, are not
// added again. Nothing is written with `dryRun`. A failed write ends the
// program with the run-time error report.
AppendOutcome AppendToDayNote(DayNotes& notes, const std::string& key, const std::vector<std::string>& rows,
                              bool dryRun);

}  // namespace exchange
