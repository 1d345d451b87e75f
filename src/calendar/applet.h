// What the calendar's commands share: its screen, its redraws and its tests
// on the event.
#pragma once

namespace calendar {

void DrawCalendarScreen();
// The calendar screen, the month frame and the grid in both passes.
void RedrawCalendar();

}  // namespace calendar
