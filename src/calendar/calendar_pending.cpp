// The calendar comes with its own issue; until then it returns at once.
#include "calendar/calendar.h"

#include "ui/event.h"

namespace calendar {
void RunCalendar() { ui::EventState.key = 0; ui::EventState.mouseButtons = 0; }
void LoadNoteKeys() {}
void LoadPlannerKeys() {}
}  // namespace calendar
