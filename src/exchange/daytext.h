// Day keys for the exchange tools: made from a date and read back.
#pragma once
#include <string>


namespace exchange {

// month/day/two-digit year without leading zeros, such as 3/7/94.
std::string DayKeyOf(int year, int month, int day);
// The date of a day key; false when the text is not one. Two-digit years
// from 80 are 19xx, the others 20xx.
bool ParseDayKey(const std::string& key, int& year, int& month, int& day);

}  // namespace exchange
