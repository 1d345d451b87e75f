// The day's note in HAPPOINT.DAT: view, add, update and delete.
#pragma once
#include <cstdint>
#include <string>

namespace calendar {

enum class Match { kFirst, kLast };
// Looks through the headings of HAPPOINT.DAT's records 0 to noteCount - 1 for
// one that equals `heading`; false when there is none. The current note
// record is left as a reading of every record up to the match would leave
// it: the record found with kFirst, else the last record.
bool FindNote(const std::string& heading, Match which, std::uint32_t& record);

// Reads the record and draws the note view; does not wait.
void ShowDayNote(std::uint32_t record);
// Enter: the note view, one more event (Update or Print), the redraw.
void ViewDayNote();
void AddDayNote();
void UpdateDayNote();
// Empties every record still keyed to the current day.
void DeleteDayNote();
// The question, then DeleteDayNote on y, then the refresh.
void AskDeleteDayNote();

}  // namespace calendar
