// Dates of the data files and the command lines: the day key made from a date
// and read back, and the YYYY-MM-DD of --date and the exports.
#pragma once
#include <string>

namespace exchange {

// month/day/two-digit year without leading zeros, such as 3/7/94.
std::string DayKeyOf(int year, int month, int day);
// The date of a day key; false when the text is not one. Two-digit years
// from 80 are 19xx, the others 20xx.
bool ParseDayKey(const std::string& key, int& year, int& month, int& day);

// A date of the form YYYY-MM-DD that exists; false otherwise.
bool ParseIsoDate(const std::string& text, int& year, int& month, int& day);

}  // namespace exchange
