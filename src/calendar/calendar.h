// The appointment calendar, its key lists, and the search for a day's note.
#pragma once
#include <cstdint>
#include <string>

namespace calendar {

void RunCalendar();
void LoadNoteKeys();
void LoadPlannerKeys();

// The first HAPPOINT.DAT record below noteCount whose heading is `heading`,
// then the current note record; false when there is none (the current note
// record is then the file's last record).
bool FindFirstNote(const std::string& heading, std::uint32_t& record);

}  // namespace calendar
