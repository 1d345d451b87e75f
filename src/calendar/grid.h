// The month grid: its frame, its day cells, the moves of the current day and
// the refresh after a command that changed a file.
#pragma once

namespace calendar {

void DrawMonthFrame();

enum class GridPass { kNumbers, kSelection };
// Reads the date; draws every day's cell frame, and in the numbers pass the
// day numbers and their N and P marks, in the selection pass the red frame.
void DrawMonthGrid(GridPass pass);

// Days of the month in the given year.
int DaysInMonth(int year, int month);

// Acts on the event when it is a move or a click on a day cell (every move
// asks the date service, which refuses dates that do not exist) and redraws
// what the move changes. False when the event is none of them.
bool MoveByEvent();

// Counts HAPPOINT.DAT, reloads both key lists, draws the grid in both passes.
void RefreshCalendar();

}  // namespace calendar
