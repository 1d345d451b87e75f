// The small readings of stored text that the exchange tools share with the
// screens: the day key, a reminder's date, a planner row's hour label.
#pragma once
#include <string>

#include "notes/noterec.h"

namespace exchange {

// month/day/two-digit year without leading zeros, such as 3/7/94.
std::string DayKeyOf(int year, int month, int day);
// The date of a day key; false when the text is not one. Two-digit years
// from 80 are 19xx, the others 20xx.
bool ParseDayKey(const std::string& key, int& year, int& month, int& day);
// A reminder heading's month and day, 0 where they do not read as numbers.
void ReminderDate(const notes::NoteRecord& r, int& month, int& day);
// The hour beside planner row `row` when row 0 shows `firstHour`.
std::string HourLabel(int firstHour, int row);

}  // namespace exchange
