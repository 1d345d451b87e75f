// What the calendar's commands share: its screen, its redraws and its tests
// on the event.
#pragma once

namespace calendar {

void DrawCalendarScreen();
// The calendar screen, the month frame and the grid in both passes.
void RedrawCalendar();

// A left click inside the open box (its bounds are outside).
bool LeftClickInside(int x1, int y1, int x2, int y2);

}  // namespace calendar
