// The to-dos of TODO.LST as VTODOs, out and in.
#include "exchange/ical_todo.h"

#include <cstdint>

#include "exchange/today.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "records/noterec.h"
#include "records/todorec.h"

namespace exchange {

namespace {

// A note's text is a grid of 54 columns by 18 rows. Export and import must use the same width, as
// it decides where each row starts in the body.
constexpr int kNoteColumns = 54;
constexpr int kNoteRows = 18;
// Counted in code page 437 bytes, one to a character, so cutting a title here splits no character.
constexpr std::size_t kTitleMax = 60;
// The iCalendar priority of each of ours (high, normal, low), and back.
constexpr int kIcalPriority[4] = {0, 1, 5, 9};
// 1 to 4 is high and 6 upwards low; 5 and 0 (undefined in iCalendar) are normal. The exported 1, 5
// and 9 thus come back as they went out.
int PriorityOf(int ical) {
  return ical >= 1 && ical <= 4 ? lists::kHighPriority : ical >= 6 ? lists::kLowPriority : lists::kNormalPriority;
}

// The line break goes in only once there is text: rows "a", "", "b" give "a\n\nb", while empty
// rows before the first text add nothing.
std::string NoteText(const notes::NoteRecord& r) {
  std::string text;
  for (const std::string& line : BodyLines(r.body, kNoteColumns, kNoteRows)) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// Built on the null date, not the null time, so that DUE is written as a date without a time of
// day.
icaltimetype DateOf(long due) {
  icaltimetype t = icaltime_null_date();
  plat::CivilFromDays(due, t.year, t.month, t.day);
  return t;
}

// Any kind but the summary is read as a description, so only those two may be asked for.
std::string Text(icalcomponent* c, icalproperty_kind kind) {
  icalproperty* p = icalcomponent_get_first_property(c, kind);
  if (p == nullptr) return "";
  const char* v = kind == ICAL_SUMMARY_PROPERTY ? icalproperty_get_summary(p) : icalproperty_get_description(p);
  return v != nullptr ? v : "";
}

// A VTODO as a to-do of ours; false when it has no title.
bool TodoOfVtodo(icalcomponent* c, lists::Todo& t, notes::NoteRecord& r, int& unmapped) {
  t.title = plat::Utf8ToCp437(Text(c, ICAL_SUMMARY_PROPERTY), '?', unmapped);
  const std::size_t first = t.title.find_first_not_of(' ');
  // A title that is missing or all spaces ends here, before the record is touched.
  if (first == std::string::npos) return false;
  // Leading spaces don't count towards the 60.
  t.title = t.title.substr(first, kTitleMax);
  if (icalproperty* due = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY)) {
    // A DUE whose date is refused leaves the to-do with its initial due value; the to-do itself is
    // still taken.
    const icaltimetype d = icalproperty_get_due(due);
    if (plat::IsValidDosDate(d.year, d.month, d.day)) t.due = plat::DaysFromCivil(d.year, d.month, d.day);
  }
  if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY))
    t.priority = PriorityOf(icalproperty_get_priority(p));
  if (icalproperty* s = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY))
    t.done = icalproperty_get_status(s) == ICAL_STATUS_COMPLETED;
  r = notes::NoteRecord{};
  const std::vector<std::string> rows =
      WrapRows(plat::Utf8ToCp437(Text(c, ICAL_DESCRIPTION_PROPERTY), '?', unmapped), kNoteColumns);
  // Cells start at body[1]: row 2, column 3 is 1 + 2 * 54 + 3 = 112, and the last cell is 1 + 17 *
  // 54 + 53 = 972. Rows past the 18th are dropped.
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kNoteRows); ++i)
    for (std::size_t k = 0; k < rows[i].size() && k < static_cast<std::size_t>(kNoteColumns); ++k)
      r.body[1 + i * kNoteColumns + k] = static_cast<std::uint8_t>(rows[i][k]);
  // Must follow the reset of the record above, which would clear these fields again.
  lists::SetTodoFields(r, t);
  return true;
}

}  // namespace

// Range ends are numbers of the form YYYYMMDD, 0 leaving that side open. When the list fails to
// read, the error goes to `problems` and whatever was already appended stays in `ics`.
void AppendTodos(std::string& ics, const DayRange& range, std::vector<std::string>& problems) {
  const bool open = range.from == 0 && range.to == 0;
  std::string error;
  if (!lists::ForEachTodo(
          [&](const lists::Todo& t, const notes::NoteRecord& r) {
            int y = 0, m = 0, d = 0;
            if (t.due >= 0) plat::CivilFromDays(t.due, y, m, d);
            const int day = y * 10000 + m * 100 + d;
            // A to-do without a due date goes out only when both ends are open. With from 20240301
            // and to 0, one due on 29 February 2024 (20240229) is left out.
            if (t.due < 0 ? !open : (range.from != 0 && day < range.from) || (range.to != 0 && day > range.to)) return;
            icalcomponent* todo = icalcomponent_new_vtodo();
            icalcomponent_add_property(
                todo, icalproperty_new_uid(("todo-" + std::to_string(t.record) + "@deskward").c_str()));
            icalcomponent_add_property(
                todo, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
            icalcomponent_add_property(todo, icalproperty_new_summary(plat::Cp437ToUtf8(t.title).c_str()));
            if (t.due >= 0) icalcomponent_add_property(todo, icalproperty_new_due(DateOf(t.due)));
            icalcomponent_add_property(
                todo, icalproperty_new_status(t.done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
            // The priority indexes the table directly, so it must be 0 to 3.
            icalcomponent_add_property(todo, icalproperty_new_priority(kIcalPriority[t.priority]));
            const std::string note = NoteText(r);
            if (!note.empty()) icalcomponent_add_property(todo, icalproperty_new_description(note.c_str()));
            // The _r form hands over a buffer that must be freed here; freeing the component frees
            // its properties too.
            char* text = icalcomponent_as_ical_string_r(todo);
            ics += text;
            icalmemory_free_buffer(text);
            icalcomponent_free(todo);
          },
          error))
    problems.push_back(error);
}

// The components stay the caller's to free. `records` mirrors the file and is updated after each
// to-do, so a later duplicate in the same import is found, in a dry run too.
void ImportTodos(const std::vector<icalcomponent*>& todos, bool dryRun, ImportResult& result) {
  if (todos.empty()) return;
  std::string bytes;
  const std::string path = plat::ResolveName(lists::kTodoFile);
  if (!plat::FileExists(path) || !plat::ReadWholeFile(path, bytes, std::size_t{1} << 24)) {
    result.problems.push_back(std::string(lists::kTodoFile) + " cannot be read: its to-dos were not imported");
    return;
  }
  std::vector<notes::NoteRecord> records(bytes.size() / notes::kNoteRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i)
    notes::DecodeNote(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * notes::kNoteRecordSize, records[i]);
  // A list that ends in a cut record takes no record at its end.
  const bool mayAppend = bytes.size() % notes::kNoteRecordSize == 0 && !records.empty();
  for (icalcomponent* c : todos) {
    lists::Todo t;
    notes::NoteRecord r;
    int unmapped = 0;
    if (!TodoOfVtodo(c, t, r, unmapped)) {
      result.problems.push_back("a to-do without a title was skipped");
      continue;
    }
    const std::string title = plat::Cp437ToUtf8(t.title);
    bool there = false;
    std::size_t slot = 0;
    // Record 0 is never a candidate, which lets slot 0 mean that no free one was found.
    for (std::size_t n = 1; n < records.size() && n <= static_cast<std::size_t>(lists::kTodoSlots); ++n) {
      const lists::Todo had = lists::TodoOf(records[n], static_cast<std::uint32_t>(n));
      // Compared after trimming and cutting, so titles that differ only past the 60th character
      // match if their due dates do.
      if (!had.title.empty() && had.title == t.title && had.due == t.due) there = true;
      if (had.title.empty() && slot == 0) slot = n;
    }
    if (there) {
      ++result.alreadyThere;
      continue;
    }
    // Without a gap, the list grows by one record, numbered by the current size, until the last
    // slot is used.
    if (slot == 0 && mayAppend && records.size() <= static_cast<std::size_t>(lists::kTodoSlots)) slot = records.size();
    if (slot == 0) {
      result.problems.push_back("the to-do list is full: \"" + title + "\" was not imported");
      continue;
    }
    if (!dryRun) {
      // WriteNote is given only the slot; the record reaches it through the shared noteRecord,
      // which must be set first.
      notes::noteRecord = r;
      notes::OpenNoteFile(lists::kTodoFile);
      notes::WriteNote(static_cast<std::uint32_t>(slot));
      notes::CloseNoteFile();
    }
    if (slot == records.size())
      records.push_back(r);
    else
      records[slot] = r;
    ++result.added;
    result.changes.push_back((dryRun ? "would add to-do: " : "added to-do: ") + title);
    if (unmapped > 0)
      result.problems.push_back(std::to_string(unmapped) + " character(s) with no code page 437 form shown as ? in \"" +
                                title + "\"");
  }
}

}  // namespace exchange
