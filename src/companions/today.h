// The day the companion programs call today, and dates as they show them.
#pragma once
#include <string>

#include "platform/core/clock.h"

namespace companions {

// The calendar's day when the organizer moved the date for the programs it
// starts (DKWARD_DATE), else the system date.
plat::DosDate Today();
// "WEDNESDAY MARCH 9, 1994".
std::string DateBanner(const plat::DosDate& d);
// "MARCH".
const char* MonthName(int month);
int DaysInMonth(int year, int month);
// Days since 1970-01-01; comparing and moving dates goes through it.
long DayNumber(int year, int month, int day);
plat::DosDate DateOfDayNumber(long n);

}  // namespace companions
