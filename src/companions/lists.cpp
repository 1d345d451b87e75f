// The list keeper: the to-dos of a list file sorted by due date, overdue ones
// in red, with add, edit, done, delete, move to another day and print.
#include "companions/lists.h"

#include <algorithm>

#include "companions/bodyedit.h"
#include "companions/notefile.h"
#include "companions/screen.h"
#include "companions/today.h"
#include "platform/devices/printer.h"
#include "platform/term/term.h"
#include "records/todorec.h"

namespace companions {

namespace term = plat::term;
using namespace lists;

namespace {

constexpr int kHelpPage = 10;
constexpr int kListTop = 4;
constexpr std::size_t kTitleMax = 60;
constexpr char kDoneMark = '\xFB';  // a check mark

struct ListState {
  NoteFile file;
  std::vector<Todo> shown;  // in the order of the list
  int chosen = 0;
  long today = 0;
};

std::string ListName(const ListState& s) {
  const std::string name = s.file.records.empty() ? "" : notes::Heading(s.file.records[0]);
  return name.empty() ? "TO-DO LIST" : name;
}

void Collect(ListState& s) {
  std::vector<Todo> todos;
  const std::size_t last = std::min<std::size_t>(s.file.records.size(), kTodoSlots + 1);
  for (std::size_t n = 1; n < last; ++n)
    if (s.file.records[n].headingLength != 0) todos.push_back(TodoOf(s.file.records[n], static_cast<std::uint32_t>(n)));
  s.shown = SortedTodos(todos);
  s.chosen = std::clamp(s.chosen, 0, std::max(0, static_cast<int>(s.shown.size()) - 1));
}

std::uint8_t RowColour(const Todo& t, long today) {
  if (t.done) return kDim;
  if (t.due >= 0 && t.due < today) return kLate;
  if (t.due == today) return kToday;
  return kWork;
}

std::string RowText(const Todo& t) {
  std::string line = " ";
  line += t.done ? kDoneMark : ' ';
  line += "  ";
  line += t.priority == kHighPriority ? '!' : t.priority == kLowPriority ? '\xFA' : ' ';
  line += "  ";
  std::string due = DueText(t.due);
  due.resize(10, ' ');
  line += due + t.title;
  line.resize(76, ' ');
  return line;
}

void Draw(ListState& s) {
  DrawFrame(ListName(s), {"Add", "Edit", "Delete", "Move", "Print", "Help"});
  term::Put(kListTop - 1, 2, "DONE PRI DUE       TITLE", kDim);
  for (std::size_t i = 0; i < s.shown.size(); ++i) {
    const Todo& t = s.shown[i];
    const std::uint8_t colour = static_cast<int>(i) == s.chosen ? kChosen : RowColour(t, s.today);
    term::Put(kListTop + static_cast<int>(i), 2, RowText(t), colour);
  }
  if (s.shown.empty()) term::Put(kListTop, 2, "NO TO-DOS. PRESS A TO ADD ONE.", kDim);
  if (!s.file.found) term::Put(kListTop + 16, 2, s.file.name + " IS MISSING: ADDING MAKES IT.", kLate);
  const int late = CountOverdue(s.shown, s.today), due = CountDueOn(s.shown, s.today);
  DrawStatus(std::to_string(late) + " OVERDUE  " + std::to_string(due) + " DUE TODAY  SPACE: DONE/OPEN");
}

bool Save(ListState& s, std::uint32_t n, const notes::NoteRecord& r) {
  // A file with no header yet gets an empty one first.
  if (s.file.records.empty() && n > 0 && !SaveNote(s.file, 0, EmptyNote())) return false;
  if (SaveNote(s.file, n, r)) return true;
  if (s.file.tailBytes != 0)
    Tell({s.file.name + " ENDS IN A CUT RECORD: NOTHING WAS ADDED.", "THE UTILITIES CAN REPAIR THE FILE."});
  else
    Tell({s.file.name + " CANNOT BE WRITTEN."});
  return false;
}

// The first free slot, or the record number that adds one; 0 when full.
std::uint32_t FreeSlot(const ListState& s) {
  const std::size_t count = s.file.records.size();
  for (std::size_t n = 1; n < count && n <= kTodoSlots; ++n)
    if (s.file.records[n].headingLength == 0) return static_cast<std::uint32_t>(n);
  if (count <= kTodoSlots) return static_cast<std::uint32_t>(std::max<std::size_t>(count, 1));
  return 0;
}

// The form of a to-do: title, due date and priority; Esc at any field gives
// up. True when all three were taken.
bool EditFields(Todo& t) {
  DrawBox(8, 8, 15, 71, kBar);
  term::Put(8, 10, " TO-DO ", kBar);
  term::Put(9, 10, "TITLE:", kBar);
  term::Put(11, 10, "DUE (M/D/YY, EMPTY FOR NONE):", kBar);
  term::Put(13, 10, "PRIORITY (1 HIGH, 2 NORMAL, 3 LOW):", kBar);
  std::string title = t.title, due = DueText(t.due), priority = std::to_string(t.priority);
  term::Put(12, 10, due, kBar);
  term::Put(14, 10, priority, kBar);
  for (;;) {
    if (!LineInput(10, 10, static_cast<int>(kTitleMax), kTitleMax, title)) return false;
    if (!title.empty()) break;
  }
  long dueDay = t.due;
  for (;;) {
    if (!LineInput(12, 10, 11, 10, due)) return false;
    if (ParseDue(due, dueDay)) break;
    term::Beep();
  }
  for (;;) {
    if (!LineInput(14, 10, 2, 1, priority)) return false;
    if (priority.size() == 1 && priority[0] >= '1' && priority[0] <= '3') break;
    term::Beep();
  }
  t.title = title;
  t.due = dueDay;
  t.priority = priority[0] - '0';
  return true;
}

void AddOrEdit(ListState& s, bool adding) {
  Todo t;
  std::uint32_t n = 0;
  if (adding) {
    n = FreeSlot(s);
    if (n == 0) {
      Tell({"THE LIST IS FULL: ALL 15 TO-DOS ARE IN USE."});
      return;
    }
    t.due = s.today;
  } else {
    if (s.shown.empty()) return;
    t = s.shown[static_cast<std::size_t>(s.chosen)];
    n = t.record;
  }
  if (!EditFields(t)) return;
  notes::NoteRecord r = n < s.file.records.size() && !adding ? s.file.records[n] : EmptyNote();
  SetTodoFields(r, t);
  EditBody(r.body, (" NOTE: " + t.title.substr(0, 40) + " ").c_str());
  Save(s, n, r);
}

void ToggleDone(ListState& s) {
  if (s.shown.empty()) return;
  Todo t = s.shown[static_cast<std::size_t>(s.chosen)];
  notes::NoteRecord r = s.file.records[t.record];
  t.done = !t.done;
  SetTodoFields(r, t);
  Save(s, t.record, r);
}

void MoveDay(ListState& s) {
  if (s.shown.empty()) return;
  Todo t = s.shown[static_cast<std::size_t>(s.chosen)];
  std::string day = DueText((t.due < 0 ? s.today : t.due) + 1);
  for (;;) {
    if (!AskLine("MOVE TO WHICH DAY (M/D/YY)?", 10, day)) return;
    if (ParseDue(day, t.due)) break;
    term::Beep();
  }
  notes::NoteRecord r = s.file.records[t.record];
  SetTodoFields(r, t);
  Save(s, t.record, r);
}

void Delete(ListState& s) {
  if (s.shown.empty() || !Ask("DELETE THIS TO-DO")) return;
  Save(s, s.shown[static_cast<std::size_t>(s.chosen)].record, EmptyNote());
}

void Print(const ListState& s) {
  std::string job = ListName(s) + "\r\n\r\n";
  for (const Todo& t : s.shown) {
    std::string due = DueText(t.due);
    due.resize(10, ' ');
    job += due +
           (t.done                          ? "DONE  "
            : t.due >= 0 && t.due < s.today ? "LATE  "
                                            : "      ") +
           (t.priority == kHighPriority ? "! " : "  ") + t.title + "\r\n";
  }
  job += "\r\n";
  if (plat::PrinterStatus() != plat::kPrinterReady || !plat::PrintJob(job)) Tell({"PRINTER ERROR - CHECK PRINTER."});
}

// The list's name, kept in the header record's heading.
void Rename(ListState& s) {
  std::string name = s.file.records.empty() ? "" : notes::Heading(s.file.records[0]);
  if (!AskLine("NAME OF THE LIST (EMPTY: TO-DO LIST):", 40, name)) return;
  notes::NoteRecord header = s.file.records.empty() ? EmptyNote() : s.file.records[0];
  notes::SetHeading(header, name);
  Save(s, 0, header);
}

void View(ListState& s) {
  if (s.shown.empty()) return;
  const Todo& t = s.shown[static_cast<std::size_t>(s.chosen)];
  DrawBody(s.file.records[t.record].body, (" " + t.title.substr(0, 50) + " ").c_str());
  DrawStatus("E EDITS  ANY OTHER KEY: BACK TO THE LIST");
  if (IsLetter(term::ReadKey(), 'e')) AddOrEdit(s, false);
}

}  // namespace

int RunLists(const std::string& fileName) {
  ListState s;
  s.file = LoadNoteFile(fileName);
  const plat::DosDate d = Today();
  s.today = DayNumber(d.year, d.month, d.day);
  for (;;) {
    Collect(s);
    Draw(s);
    const plat::BiosKey k = term::ReadKey();
    const int rows = static_cast<int>(s.shown.size());
    if (IsEsc(k)) return 0;
    if (IsScan(k, kScanUp) && s.chosen > 0) --s.chosen;
    if (IsScan(k, kScanDown) && s.chosen + 1 < rows) ++s.chosen;
    if (IsScan(k, kScanHome) || IsScan(k, kScanPgUp)) s.chosen = 0;
    if (IsScan(k, kScanEnd) || IsScan(k, kScanPgDn)) s.chosen = std::max(0, rows - 1);
    if (IsLetter(k, 'a')) AddOrEdit(s, true);
    if (IsLetter(k, 'e')) AddOrEdit(s, false);
    if (IsEnter(k)) View(s);
    if (k.ch == ' ') ToggleDone(s);
    if (IsLetter(k, 'd') || IsScan(k, kScanDel)) Delete(s);
    if (IsLetter(k, 'm')) MoveDay(s);
    if (IsLetter(k, 'p')) Print(s);
    if (IsLetter(k, 'n')) Rename(s);
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
  }
}

}  // namespace companions
