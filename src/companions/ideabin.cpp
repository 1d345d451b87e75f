// The information base and the journal: a list of titles (or of days), a
// search through titles and texts, and add, edit and delete, the journal
// opening today's entry at once.
#include "companions/ideabin.h"

#include <algorithm>

#include "companions/bodyedit.h"
#include "companions/notefile.h"
#include "companions/screen.h"
#include "companions/today.h"
#include "platform/term/term.h"
#include "records/dates.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kHelpPage = 11;
constexpr int kListTop = 4;
constexpr int kListRows = 18;
constexpr std::size_t kTitleMax = 60;

struct Bin {
  NoteFile file;
  bool journal = false;
  std::string search;                // "" lists every entry
  std::vector<std::uint32_t> shown;  // record numbers in the order of the list
  int chosen = 0, first = 0;
  std::string todayKey;
};

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool Contains(const std::string& text, const std::string& what) {
  return std::search(text.begin(), text.end(), what.begin(), what.end(),
                     [](char a, char b) { return Fold(a) == Fold(b); }) != text.end();
}

// The shown text of a body, its rows joined by spaces.
std::string BodyText(const notes::NoteRecord& r) {
  std::string text;
  for (int row = 0; row < kBodyRows; ++row) {
    for (int c = 0; c < kBodyCols; ++c) {
      const std::uint8_t ch = r.body[1 + row * kBodyCols + c];
      text += ch == 0 || ch == 6 ? ' ' : static_cast<char>(ch);
    }
    text += ' ';
  }
  return text;
}

long DayOfKey(const std::string& key) {
  int y = 0, m = 0, d = 0;
  return exchange::ParseDayKey(key, y, m, d) ? DayNumber(y, m, d) : -1;
}

void Collect(Bin& b) {
  b.shown.clear();
  for (std::uint32_t n = 0; n < b.file.records.size(); ++n) {
    const notes::NoteRecord& r = b.file.records[n];
    if (r.headingLength == 0) continue;
    if (!b.search.empty() && !Contains(notes::Heading(r), b.search) && !Contains(BodyText(r), b.search)) continue;
    b.shown.push_back(n);
  }
  auto heading = [&](std::uint32_t n) { return notes::Heading(b.file.records[n]); };
  if (b.journal) {
    // The newest day first; headings that name no day at the end.
    std::stable_sort(b.shown.begin(), b.shown.end(), [&](std::uint32_t x, std::uint32_t y) {
      return DayOfKey(JournalDayKey(heading(x))) > DayOfKey(JournalDayKey(heading(y)));
    });
  } else {
    std::stable_sort(b.shown.begin(), b.shown.end(), [&](std::uint32_t x, std::uint32_t y) {
      std::string a = heading(x), c = heading(y);
      std::transform(a.begin(), a.end(), a.begin(), Fold);
      std::transform(c.begin(), c.end(), c.begin(), Fold);
      return a < c;
    });
  }
  const int count = static_cast<int>(b.shown.size());
  b.chosen = std::clamp(b.chosen, 0, std::max(0, count - 1));
  b.first = std::clamp(b.first, std::max(0, b.chosen - kListRows + 1), b.chosen);
}

std::string Name(const Bin& b) { return b.journal ? "JOURNAL" : "IDEABIN"; }

void Draw(const Bin& b) {
  DrawFrame(Name(b), b.journal ? std::vector<std::string>{"Add", "Today", "Edit", "Delete", "Search", "Help"}
                               : std::vector<std::string>{"Add", "Edit", "Delete", "Search", "Help"});
  term::Put(kFirstWorkRow, 2,
            b.search.empty() ? (b.journal ? "ENTRIES, THE NEWEST FIRST" : "CARDS BY TITLE")
                             : "FOUND \"" + b.search + "\" (ESC: ALL ENTRIES)",
            kToday);
  for (int i = 0; i < kListRows && b.first + i < static_cast<int>(b.shown.size()); ++i) {
    const int at = b.first + i;
    std::string line = " " + notes::Heading(b.file.records[b.shown[static_cast<std::size_t>(at)]]);
    line.resize(76, ' ');
    term::Put(kListTop + i, 2, line, at == b.chosen ? kChosen : kWork);
  }
  if (b.shown.empty())
    term::Put(kListTop, 3, b.search.empty() ? "NOTHING HERE YET. PRESS A TO ADD." : "NOTHING FOUND.", kDim);
  DrawStatus(std::to_string(b.shown.size()) + " ENTRIES  ENTER: READ");
}

bool Save(Bin& b, std::uint32_t n, const notes::NoteRecord& r) {
  if (SaveNote(b.file, n, r)) return true;
  Tell({b.file.tailBytes != 0 ? b.file.name + " ENDS IN A CUT RECORD: NOTHING WAS ADDED."
                              : b.file.name + " CANNOT BE WRITTEN.",
        b.file.tailBytes != 0 ? "THE UTILITIES CAN REPAIR THE FILE." : ""});
  return false;
}

std::uint32_t FreeRecord(const Bin& b) {
  for (std::uint32_t n = 0; n < b.file.records.size(); ++n)
    if (b.file.records[n].headingLength == 0) return n;
  return static_cast<std::uint32_t>(b.file.records.size());
}

// Edits the record's body (and, for a new or a renamed card, its heading
// first) and writes it when anything changed.
void Edit(Bin& b, std::uint32_t n, notes::NoteRecord r, bool isNew) {
  const bool changed = EditBody(r.body, (" " + notes::Heading(r).substr(0, 50) + " ").c_str());
  if (changed || isNew) Save(b, n, r);
}

void AddCard(Bin& b) {
  std::string title;
  if (!AskLine("TITLE OF THE NEW CARD:", kTitleMax, title) || title.empty()) return;
  notes::NoteRecord r = EmptyNote();
  notes::SetHeading(r, title);
  Edit(b, FreeRecord(b), r, true);
}

// The journal's entry of a day: found, or made (written only once it has
// text).
void OpenDay(Bin& b, const std::string& key) {
  for (std::uint32_t n = 0; n < b.file.records.size(); ++n)
    if (JournalDayKey(notes::Heading(b.file.records[n])) == key) {
      Edit(b, n, b.file.records[n], false);
      return;
    }
  notes::NoteRecord r = EmptyNote();
  notes::SetHeading(r, key);
  if (EditBody(r.body, (" " + key + " ").c_str())) Save(b, FreeRecord(b), r);
}

void AddDay(Bin& b) {
  std::string day = b.todayKey;
  for (;;) {
    if (!AskLine("WHICH DAY (M/D/YY)?", 10, day)) return;
    int y = 0, m = 0, d = 0;
    if ((exchange::ParseDayKey(day, y, m, d) || exchange::ParseIsoDate(day, y, m, d)) &&
        plat::IsValidDosDate(y, m, d)) {
      OpenDay(b, exchange::DayKeyOf(y, m, d));
      return;
    }
    term::Beep();
  }
}

void Rename(Bin& b, std::uint32_t n) {
  notes::NoteRecord r = b.file.records[n];
  std::string heading = notes::Heading(r), key;
  if (b.journal) {
    key = JournalDayKey(heading);
    heading = key.empty() ? heading : heading.substr(std::min(heading.size(), key.size() + 1));
  }
  if (!AskLine(b.journal ? "TITLE OF THE ENTRY:" : "TITLE OF THE CARD:", kTitleMax, heading)) return;
  if (!b.journal && heading.empty()) return;
  notes::SetHeading(r, key.empty() ? heading : heading.empty() ? key : key + " " + heading);
  Save(b, n, r);
}

void Read(Bin& b) {
  if (b.shown.empty()) return;
  const std::uint32_t n = b.shown[static_cast<std::size_t>(b.chosen)];
  DrawBody(b.file.records[n].body, (" " + notes::Heading(b.file.records[n]).substr(0, 50) + " ").c_str());
  DrawStatus("E EDITS  T RETITLES  ANY OTHER KEY: BACK");
  const plat::BiosKey k = term::ReadKey();
  if (IsLetter(k, 'e')) Edit(b, n, b.file.records[n], false);
  if (IsLetter(k, 't')) Rename(b, n);
}

}  // namespace

std::string JournalDayKey(const std::string& heading) {
  const std::string first = heading.substr(0, heading.find(' '));
  int y = 0, m = 0, d = 0;
  return exchange::ParseDayKey(first, y, m, d) && exchange::DayKeyOf(y, m, d) == first ? first : "";
}

int RunIdeabin(const std::string& fileName, int kind) {
  Bin b;
  b.file = LoadNoteFile(fileName);
  b.journal = kind == kJournalKind;
  const plat::DosDate d = Today();
  b.todayKey = exchange::DayKeyOf(d.year, d.month, d.day);
  if (b.journal) OpenDay(b, b.todayKey);  // today's entry at once
  for (;;) {
    Collect(b);
    Draw(b);
    const plat::BiosKey k = term::ReadKey();
    const int count = static_cast<int>(b.shown.size());
    if (IsEsc(k)) {
      if (b.search.empty()) return 0;
      b.search.clear();
    }
    if (IsScan(k, kScanUp) && b.chosen > 0) --b.chosen;
    if (IsScan(k, kScanDown) && b.chosen + 1 < count) ++b.chosen;
    if (IsScan(k, kScanPgUp)) b.chosen = std::max(0, b.chosen - kListRows);
    if (IsScan(k, kScanPgDn)) b.chosen = std::max(0, std::min(count - 1, b.chosen + kListRows));
    if (IsEnter(k)) Read(b);
    if (IsLetter(k, 'a')) b.journal ? AddDay(b) : AddCard(b);
    if (IsLetter(k, 't') && b.journal) OpenDay(b, b.todayKey);
    if (IsLetter(k, 'e') && count > 0) {
      const std::uint32_t n = b.shown[static_cast<std::size_t>(b.chosen)];
      Edit(b, n, b.file.records[n], false);
    }
    if ((IsLetter(k, 'd') || IsScan(k, kScanDel)) && count > 0 && Ask("DELETE THIS ENTRY"))
      Save(b, b.shown[static_cast<std::size_t>(b.chosen)], EmptyNote());
    if (IsLetter(k, 's')) {
      std::string what = b.search;
      if (AskLine("SEARCH TITLES AND TEXTS FOR:", 40, what)) b.search = what;
      b.chosen = b.first = 0;
    }
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
  }
}

}  // namespace companions
