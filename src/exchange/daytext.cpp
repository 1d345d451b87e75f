// Day keys for the exchange tools.
#include "exchange/daytext.h"

#include "platform/clock.h"
#include "calendar/keylists.h"

namespace exchange {

// Makes day keys from dates and reads them back, the reader checking its result by making the key
// again.
std::string DayKeyOf(int year, int month, int day) { return calendar::DayKey(month, day, year); }

bool ParseDayKey(const std::string& key, int& year, int& month, int& day) {
  int part[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int at = 0;
  for (const char c : key) {
    if (c == '/') {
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
  year = part[2] >= 80 ? 1900 + part[2] : 2000 + part[2];
  // Comparing with the rebuilt key refuses padded spellings: 03/7/94 reads as 7 March 1994, whose
  // key is 3/7/94.
  return plat::IsValidDosDate(year, month, day) && DayKeyOf(year, month, day) == key;
}

}  // namespace exchange
