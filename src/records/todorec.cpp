#include "records/todorec.h"

#include <algorithm>
#include <tuple>

#include "platform/core/clock.h"
#include "platform/host/files.h"
#include "platform/host/readonly.h"
#include "records/dates.h"

namespace lists {

namespace {

constexpr int kDueCells = 8;

bool Digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The caller has checked that all n cells are digits.
int Number(const std::uint8_t* at, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (at[i] - '0');
  return v;
}

// The due date in the cells, -1 when they hold none or no date that exists.
long DueOf(const notes::NoteRecord& r) {
  const std::uint8_t* at = r.body + kDueAt;
  for (int i = 0; i < kDueCells; ++i)
    if (!Digit(at[i])) return -1;
  // Cells 19940309 give year 1994, month 3, day 9.
  const int y = Number(at, 4), m = Number(at + 4, 2), d = Number(at + 6, 2);
  if (!plat::IsValidDosDate(y, m, d)) return -1;
  return plat::DaysFromCivil(y, m, d);
}

}  // namespace

Todo TodoOf(const notes::NoteRecord& r, std::uint32_t record) {
  Todo t;
  t.record = record;
  t.title = notes::Heading(r);
  t.due = DueOf(r);
  const std::uint8_t p = r.body[kPriorityAt];
  // Any other byte, such as the 0 of an empty record, counts as normal priority.
  t.priority = p >= '1' && p <= '3' ? p - '0' : kNormalPriority;
  t.done = r.body[kDoneAt] == 'X';
  return t;
}

void SetTodoFields(notes::NoteRecord& r, const Todo& t) {
  notes::SetHeading(r, t.title);
  std::uint8_t* at = r.body + kDueAt;
  if (t.due < 0) {
    std::fill(at, at + kDueCells, ' ');
  } else {
    int y = 0, m = 0, d = 0;
    plat::CivilFromDays(t.due, y, m, d);
    // 1994, 3 and 9 make 19940309; a four-digit year is what fills the eight cells exactly.
    const std::string digits = std::to_string(y * 10000 + m * 100 + d);
    std::copy(digits.begin(), digits.end(), at);
  }
  r.body[kPriorityAt] = static_cast<std::uint8_t>('0' + t.priority);
  r.body[kDoneAt] = t.done ? 'X' : ' ';
}

// DueOf gives -1 both for no date and for a bad one; this tells them apart. A half-filled date is
// invalid.
bool DueCellsValid(const notes::NoteRecord& r) {
  const std::uint8_t* at = r.body + kDueAt;
  const bool blank = std::all_of(at, at + kDueCells, [](std::uint8_t c) { return c == ' ' || c == 0; });
  return blank || DueOf(r) >= 0;
}

std::vector<Todo> SortedTodos(const std::vector<Todo>& todos) {
  std::vector<Todo> sorted = todos;
  auto key = [](const Todo& t) { return std::make_tuple(t.done, t.due < 0 ? 1L << 30 : t.due, t.priority, t.record); };
  std::sort(sorted.begin(), sorted.end(), [&](const Todo& a, const Todo& b) { return key(a) < key(b); });
  return sorted;
}

int CountOverdue(const std::vector<Todo>& todos, long today) {
  return static_cast<int>(
      std::count_if(todos.begin(), todos.end(), [&](const Todo& t) { return !t.done && t.due >= 0 && t.due < today; }));
}

int CountDueOn(const std::vector<Todo>& todos, long today) {
  return static_cast<int>(
      std::count_if(todos.begin(), todos.end(), [&](const Todo& t) { return !t.done && t.due == today; }));
}

bool ForEachTodo(const std::function<void(const Todo&, const notes::NoteRecord&)>& use, std::string& error) {
  if (!plat::FileExists(plat::ResolveName(kTodoFile))) return true;  // no list kept
  return plat::ReadRecordsReadOnly(
      kTodoFile, notes::kNoteRecordSize,
      [&](std::uint32_t n, const std::uint8_t* bytes) {
        // Returning false ends the reading at record 16, so a longer file adds no to-dos.
        if (n > static_cast<std::uint32_t>(kTodoSlots)) return false;
        if (n == 0) return true;  // the list's header
        notes::NoteRecord r;
        notes::DecodeNote(bytes, r);
        const Todo t = TodoOf(r, n);
        if (!t.title.empty()) use(t, r);
        return true;
      },
      error);
}

std::string DueText(long due) {
  if (due < 0) return "";
  int y = 0, m = 0, d = 0;
  plat::CivilFromDays(due, y, m, d);
  return exchange::DayKeyOf(y, m, d);
}

// Blanks are dropped anywhere in the text, so "3 / 9 / 94" reads as 3/9/94. When the result is
// false, `due` keeps its old value.
bool ParseDue(const std::string& text, long& due) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  if (t.empty()) {
    due = -1;
    return true;
  }
  int y = 0, m = 0, d = 0;
  if (!exchange::ParseDayKey(t, y, m, d) && !exchange::ParseIsoDate(t, y, m, d)) return false;
  if (!plat::IsValidDosDate(y, m, d)) return false;
  due = plat::DaysFromCivil(y, m, d);
  return true;
}

}  // namespace lists
