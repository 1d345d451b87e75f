// The calendar's commands that reach beyond one day's note: cut and paste of
// note bodies, the year view and the day's daily planner.
#pragma once
#include <cstdint>

#include "records/noterec.h"

namespace calendar {

// The body last cut; kept for the whole run, from one use of the calendar to
// the next.
extern std::uint8_t NoteClipboard[notes::kBodyCells];
// Whether a note was cut in this run.
extern bool clipboardFilled;

void CutDayNote();
// The question; on y the clipboard replaces the day's note body. On any
// other key the event is left for the later rows of the command table.
void PasteDayNote();
void YearView();

void ViewDayPlanner();
void AddDayPlanner();
void DeleteDayPlanner();

}  // namespace calendar
