// Time of day and the DOS date. The host clock is never changed: the date is
// the host's local date moved by a day offset that SetDate chooses.
#pragma once
#include <cstdint>

namespace plat {

struct TimeOfDay {
  int hour, minute, second, hundredth;
};

struct DosDate {
  int year, month, day;
  int weekday;  // 0 Sunday .. 6 Saturday
};

TimeOfDay GetTime();
DosDate GetDate();
// Refuses (returns false, changes nothing) dates that do not exist and years
// outside 1980-2099.
bool SetDate(int year, int month, int day);
// The day offset now in force, in days (0 when the date was never moved).
long DateOffsetDays();
// Puts back an offset that DateOffsetDays gave, so that the date follows the
// host's clock again as it did then (across a midnight passed meanwhile too).
void RestoreDateOffset(long days);
// Milliseconds from an arbitrary start, never going back.
std::int64_t MonotonicMs();

bool IsValidDosDate(int year, int month, int day);
int Weekday(int year, int month, int day);
// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long DaysFromCivil(int y, int m, int d);
void CivilFromDays(long days, int& y, int& m, int& d);

}  // namespace plat
