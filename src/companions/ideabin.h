// ideabin: the information base (a card index of facts, kind 4) and the
// journal (kind 1) in a file of note records.
//   card index: heading = the title; body cells 1-972 = the text, 18 rows
//               of 54. A record with an empty heading is free.
//   journal:    heading = the day key of the entry's day (3/9/94), then a
//               space and the entry's title when it has one; body as above.
//               One entry per day.
#pragma once
#include <string>

namespace companions {

constexpr int kJournalKind = 1;
constexpr int kCardIndexKind = 4;

// The screens of `file` as the kind says (kJournalKind, any other number a
// card index) until Esc; the exit code.
int RunIdeabin(const std::string& file, int kind);

// The day key that begins a journal heading, "" when it begins with none.
std::string JournalDayKey(const std::string& heading);

}  // namespace companions
