// The package menu: the companion programs and the organizer, each started
// by its letter or by Enter on the bar, on this same terminal.
#include "companions/menu.h"

#include <cstdlib>
#include <string>

#include "companions/screen.h"
#include "platform/run/exec.h"
#include "platform/term/term.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kHelpPage = 15;
constexpr int kMenuTop = 5;

struct Entry {
  char key;
  const char* caption;
  const char* program;  // the DOS name; nullptr for the organizer
  const char* tail;
};

const Entry kEntries[] = {
    {'t', "T  TO-DO LIST       DUE DATES, PRIORITIES, DONE MARKS", "lists.exe", "TODO.LST"},
    {'i', "I  IDEABIN          A CARD INDEX OF FACTS", "ideabin.exe", "info.inf 4 "},
    {'j', "J  JOURNAL          ONE ENTRY A DAY", "ideabin.exe", "journal.inf 1 "},
    {'y', "Y  YEAR             TWELVE MONTHS WITH NOTES AND PLANNERS", "months.exe", ""},
    {'a', "A  ALARMS           TODAY'S PLANNER ROWS THAT RING", "chimer.exe", ""},
    {'u', "U  UTILITIES        CHECK, REPAIR AND BACK UP THE DATA", "utility.exe", ""},
    {'o', "O  ORGANIZER        DESKWARD PLUS", nullptr, ""},
};
constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

bool FromOrganizer() {
  const char* v = std::getenv(plat::kOrganizerVariable);
  return v != nullptr && *v == '1';
}

void Draw(int chosen) {
  DrawFrame("MENU", {"Help"});
  DrawBox(kMenuTop - 1, 10, kMenuTop + kEntryCount * 2, 69, kWork);
  for (int i = 0; i < kEntryCount; ++i) {
    std::string line = std::string(" ") + kEntries[i].caption;
    if (kEntries[i].program == nullptr && FromOrganizer()) line = " O  ORGANIZER        BACK TO DESKWARD PLUS";
    line.resize(56, ' ');
    term::Put(kMenuTop + i * 2, 12, line, i == chosen ? kChosen : kWork);
    term::Put(kMenuTop + i * 2, 13, std::string(1, line[1]), i == chosen ? kBarKey : kToday);
  }
  DrawStatus("LETTER OR ENTER STARTS  ESC LEAVES");
}

// Runs the entry; false when the menu ends with it.
bool Start(const Entry& e) {
  if (e.program == nullptr && FromOrganizer()) return false;
  term::End();
  if (e.program == nullptr) {
    // Started on its own, the menu hands over to the organizer.
    plat::RunProgram("dkward.exe", "");
  } else {
    plat::RunProgram(e.program, e.tail);
  }
  term::Start();
  return e.program != nullptr;
}

}  // namespace

int RunMenu() {
  int chosen = 0;
  for (;;) {
    Draw(chosen);
    const plat::BiosKey k = term::ReadKey();
    if (IsEsc(k)) return 0;
    if (IsScan(k, kScanUp)) chosen = (chosen + kEntryCount - 1) % kEntryCount;
    if (IsScan(k, kScanDown)) chosen = (chosen + 1) % kEntryCount;
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
    int run = IsEnter(k) ? chosen : -1;
    for (int i = 0; i < kEntryCount; ++i)
      if (IsLetter(k, kEntries[i].key)) run = chosen = i;
    if (run >= 0 && !Start(kEntries[run])) return 0;
  }
}

}  // namespace companions
