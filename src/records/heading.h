// Numbers in reminder texts: the date of a heading, the target of a move.
#pragma once
#include <string_view>

#include "records/noterec.h"

namespace reminders {

// A decimal number after optional leading spaces. An empty text, or one with
// anything else after the digits, counts as 0; with spacesEnd, a space after
// the digits ends the number. A number past the largest int counts as the
// largest.
int DecimalValue(std::string_view text, bool spacesEnd);

// Month and day of a reminder heading, from the first five stored bytes of
// its field whatever the heading's length: "m/d", "m/dd", "mm/d" or "mm/dd",
// each number ended by a space or by the field. 0 where there is no number.
void HeadingDate(const notes::NoteRecord& r, int& month, int& day);

}  // namespace reminders
