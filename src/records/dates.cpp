// Day keys, and dates as the command lines write them.
#include "records/dates.h"

#include <charconv>

#include "platform/core/clock.h"
#include "records/keylists.h"

namespace exchange {

namespace {

// Makes day keys, reads them back, and checks YYYY-MM-DD dates. ParseIsoDate reads its fixed
// positions through this digit check, which refuses the minus sign that from_chars alone would
// take. Both parsers may write their output arguments before a later check fails, so the values
// count only when the result is true.
bool Number(const std::string& text, std::size_t from, std::size_t length, int& value) {
  const char* first = text.data() + from;
  const char* last = first + length;
  for (const char* p = first; p < last; ++p)
    if (*p < '0' || *p > '9') return false;
  return std::from_chars(first, last, value).ec == std::errc{};
}

}  // namespace

std::string DayKeyOf(int year, int month, int day) { return calendar::DayKey(month, day, year); }

bool ParseDayKey(const std::string& key, int& year, int& month, int& day) {
  int part[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int at = 0;
  for (const char c : key) {
    if (c == '/') {
      // A third slash is refused before `at` could index past the arrays.
      if (++at > 2) return false;
    } else if (c >= '0' && c <= '9' && digits[at] < 2) {
      part[at] = part[at] * 10 + (c - '0');
      ++digits[at];
    } else {
      return false;
    }
  }
  if (at != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 2) return false;
  month = part[0];
  day = part[1];
  // 80 becomes 1980 and 79 becomes 2079.
  year = part[2] >= 80 ? 1900 + part[2] : 2000 + part[2];
  // Making the key again refuses other spellings: "3/07/94" is a real date, but its key is
  // "3/7/94".
  return plat::IsValidDosDate(year, month, day) && DayKeyOf(year, month, day) == key;
}

bool ParseIsoDate(const std::string& text, int& year, int& month, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!Number(text, 0, 4, year) || !Number(text, 5, 2, month) || !Number(text, 8, 2, day)) return false;
  if (month < 1 || month > 12 || day < 1) return false;
  // February has 29 here; the last line takes that day back outside leap years, so 1900-02-29
  // fails and 2000-02-29 passes.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

}  // namespace exchange
