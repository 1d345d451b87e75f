/*
 * Settles which day counts as today and turns dates into banner text and day numbers. Today
 * prefers the date in the environment and falls back to the platform clock. Dates are moved as day
 * numbers, and DateOfDayNumber works out the weekday again on the way back.
 */
#include "companions/today.h"

#include <cstdlib>

#include "records/dates.h"

namespace companions {

namespace {

const char* const kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                 "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kWeekdays[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

plat::DosDate Today() {
  int y = 0, m = 0, d = 0;
  const char* moved = std::getenv("DKWARD_DATE");
  // A value that does not parse counts as unset. The text carries no weekday, so it is computed.
  if (moved != nullptr && exchange::ParseIsoDate(moved, y, m, d)) return {y, m, d, plat::Weekday(y, m, d)};
  return plat::GetDate();
}

std::string DateBanner(const plat::DosDate& d) {
  return std::string(kWeekdays[d.weekday % 7]) + " " + MonthName(d.month) + " " + std::to_string(d.day) + ", " +
         std::to_string(d.year);
}

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also keeps the table index below in range.
  if (month < 1 || month > 12) return 0;
  return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

long DayNumber(int year, int month, int day) { return plat::DaysFromCivil(year, month, day); }

plat::DosDate DateOfDayNumber(long n) {
  int y = 0, m = 0, d = 0;
  plat::CivilFromDays(n, y, m, d);
  return {y, m, d, plat::Weekday(y, m, d)};
}

}  // namespace companions
