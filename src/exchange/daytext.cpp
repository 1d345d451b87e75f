// Day keys, reminder dates and hour labels for the exchange tools.
#include "exchange/daytext.h"

#include "platform/clock.h"
#include "ui/widgets.h"

namespace exchange {

namespace {

// Digits after optional leading spaces, ended by the end of the text or by
// spaces; anything else, or no digit at all, counts as 0.
int NumberOf(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) value = value * 10 + (text[i] - '0');
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return 0;
  return digits == 0 ? 0 : value;
}

}  // namespace

std::string DayKeyOf(int year, int month, int day) {
  const ui::CurrentDate saved = ui::currentDate;
  ui::currentDate.year = year;
  ui::currentDate.month = month;
  ui::currentDate.day = day;
  std::string key = ui::TodayString();
  ui::currentDate = saved;
  return key;
}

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
  return plat::IsValidDosDate(year, month, day) && DayKeyOf(year, month, day) == key;
}

void ReminderDate(const notes::NoteRecord& r, int& month, int& day) {
  const auto chars = [&r](int from, int count) {
    return std::string(reinterpret_cast<const char*>(r.headingChars) + from, static_cast<std::size_t>(count));
  };
  month = 0;
  day = 0;
  if (r.headingChars[2] == '/') {
    month = NumberOf(chars(0, 2));
    day = NumberOf(chars(3, 2));
  } else if (r.headingChars[1] == '/') {
    month = NumberOf(chars(0, 1));
    day = NumberOf(chars(2, 2));
  }
}

std::string HourLabel(int firstHour, int row) {
  int hour = firstHour;
  for (int r = 0; r < row; ++r) hour = hour == 12 ? 1 : hour + 1;
  return std::to_string(hour);
}

}  // namespace exchange
