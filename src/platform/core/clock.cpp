/*
 * Reads the host's clocks and gives the program a date of its own by adding a day offset to the
 * host's date. SetDate stores only that offset, and GetDate applies it by turning the host date
 * into a day number, adding, and turning the sum back. The time of day is passed on unmoved.
 */
#include "platform/core/clock.h"

#include <ctime>
#include <sys/time.h>

#include "platform/core/backend_impl.h"

namespace plat {

namespace {
long dayOffset = 0;

}  // namespace

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so the leap day comes last and month lengths follow one formula.
  // 1970-01-01 becomes year 1969, day 306, and the result is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096,
  // they give 145999 / 365 = 399; without the final term it would be 400, a year too far.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

TimeOfDay HostLocalTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &tm);
  return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

void HostLocalDate(int& year, int& month, int& day) {
  time_t now = time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
}

std::int64_t HostMonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool IsValidDosDate(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kDays[month - 1];
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) last = 29;
  return day <= last;
}

int Weekday(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  long days = DaysFromCivil(year, month, day);
  // Day 0 gives 4, Thursday. The added 7 keeps the remainder of earlier days from going negative:
  // day -1 gives 3, Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

TimeOfDay GetTime() { return ActiveBackend().HostTime(); }

DosDate GetDate() {
  int y, m, d;
  ActiveBackend().HostDate(y, m, d);
  CivilFromDays(DaysFromCivil(y, m, d) + dayOffset, y, m, d);
  return DosDate{y, m, d, Weekday(y, m, d)};
}

bool SetDate(int year, int month, int day) {
  if (!IsValidDosDate(year, month, day)) return false;
  int y, m, d;
  ActiveBackend().HostDate(y, m, d);
  // Measured from the host's own date, not the moved one, so repeated calls replace the offset
  // instead of adding up.
  dayOffset = DaysFromCivil(year, month, day) - DaysFromCivil(y, m, d);
  return true;
}

long DateOffsetDays() { return dayOffset; }

void RestoreDateOffset(long days) { dayOffset = days; }

}  // namespace plat
