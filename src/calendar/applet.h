// What the calendar's commands share: its screen, its redraws and its tests
// on the event.
#pragma once
#include <cstdint>

namespace calendar {

void DrawCalendarScreen();
// The calendar screen, the month frame and the grid in both passes.
void RedrawCalendar();

// A key without a character code.
bool NamedKey(std::uint8_t scan);
// A left click inside the open box (its bounds are outside).
bool LeftClickInside(int x1, int y1, int x2, int y2);

}  // namespace calendar
