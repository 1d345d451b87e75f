#include "records/heading.h"

#include <climits>

namespace reminders {

int DecimalValue(std::string_view text, bool spacesEnd) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (spacesEnd && text[i] == ' ') break;
    if (text[i] < '0' || text[i] > '9') return 0;
    // A number too large for an int stays at the largest, beyond every bound.
    value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (text[i] - '0');
  }
  return value;
}

void HeadingDate(const notes::NoteRecord& r, int& month, int& day) {
  const std::string_view field(reinterpret_cast<const char*>(r.headingChars), 5);
  std::string_view monthText;
  std::string_view dayText;
  // "mm/" wins over "m/" when both hold.
  if (field[2] == '/') {
    monthText = field.substr(0, 2);
    dayText = field.substr(3, 2);
  } else if (field[1] == '/') {
    monthText = field.substr(0, 1);
    dayText = field.substr(2, 2);
  }
  // Update stores month and day as typed, so a one-digit day is followed by
  // the space of " - ": a space ends the number, and "1/5 - x" alerts on
  // 5 January.
  month = DecimalValue(monthText, true);
  day = DecimalValue(dayText, true);
}

}  // namespace reminders
