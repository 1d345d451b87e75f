// The to-dos of TODO.LST: record 0 is the list's header, records 1-15 hold
// one to-do each, all of them note records.
//   heading      the title; a record with an empty heading is a free slot
//   body 1-972   the to-do's note, 18 rows of 54
//   body 1490-7  the due date as eight digits YYYYMMDD, or blanks for none
//   body 1498    the priority: '1' high, '2' normal, '3' low
//   body 1499    'X' when done
// The header's heading is the list's name ("" shows as TO-DO LIST).
// The file of the organizer's Todo button.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/noterec.h"

namespace lists {

constexpr const char* kTodoFile = "TODO.LST";
constexpr int kTodoSlots = 15;
constexpr int kDueAt = 1490;
constexpr int kPriorityAt = 1498;
constexpr int kDoneAt = 1499;
constexpr int kHighPriority = 1, kNormalPriority = 2, kLowPriority = 3;

struct Todo {
  std::uint32_t record = 0;  // its record number in the file
  std::string title;
  long due = -1;  // days since 1970-01-01 (plat::DaysFromCivil), -1 for none
  int priority = kNormalPriority;
  bool done = false;
};

// The fields of a record, and written into one (the body's note untouched).
Todo TodoOf(const notes::NoteRecord& r, std::uint32_t record);
void SetTodoFields(notes::NoteRecord& r, const Todo& t);
// True when the due-date cells hold blanks or a date that exists.
bool DueCellsValid(const notes::NoteRecord& r);

// The to-dos of a file's records in the order of the list: open ones before
// done ones, each by due date (none last), then priority, then record.
std::vector<Todo> SortedTodos(const std::vector<Todo>& todos);
// Open to-dos due before `today` and on it.
int CountOverdue(const std::vector<Todo>& todos, long today);
int CountDueOn(const std::vector<Todo>& todos, long today);

// Calls `use` with each to-do of TODO.LST in the current directory (records
// 1-15 with a title) and its record, in record order, reading without
// writing. A missing list holds none; false with `error` set when the file
// is there and cannot be read.
bool ForEachTodo(const std::function<void(const Todo&, const notes::NoteRecord&)>& use, std::string& error);

// A date as the data files write it (3/9/94) and back: either that form or
// YYYY-MM-DD; "" means none (-1). False when the text is neither.
std::string DueText(long due);
bool ParseDue(const std::string& text, long& due);

}  // namespace lists
