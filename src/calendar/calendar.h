// The appointment calendar and its key lists.
#pragma once

namespace calendar {

void RunCalendar();
void LoadNoteKeys();
void LoadPlannerKeys();

}  // namespace calendar
