// The year view: twelve small months, four across, in which a day with a
// note or a planner has its own colour, and one month large with N and P
// under its days, read through the calendar's key lists.
#include "companions/months.h"

#include <string>

#include "companions/screen.h"
#include "companions/today.h"
#include "platform/term/term.h"
#include "records/keylists.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kHelpPage = 12;
constexpr int kBlockWidth = 20;
constexpr int kBlockRows = 7;  // the month's name and six weeks
constexpr int kFirstBlockRow = 2;
constexpr int kStatusRow = 23;
constexpr const char* kWeekdays = "SU MO TU WE TH FR SA";

// Colours of a day: a note, a planner, both, the day programs were given
// (the calendar's), the real today.
constexpr std::uint8_t kNoteDay = 0x0E, kPlannerDay = 0x0B, kBothDay = 0x0D;
constexpr std::uint8_t kGivenDay = 0x4F, kRealToday = 0x70;
// Every other month on black, so that two months side by side stay apart.
std::uint8_t Ground(int month) { return ((month - 1) % 4 + (month - 1) / 4) % 2 == 0 ? 0x1F : 0x0F; }

struct YearView {
  int year = 0, month = 1;  // the month chosen
  plat::DosDate given{}, real{};
};

bool HasNote(int y, int m, int d) {
  return calendar::AnyKeyed(calendar::NoteKeys, calendar::DayKey(m, d, y), calendar::NoteKeys.size);
}
bool HasPlanner(int y, int m, int d) {
  return calendar::AnyKeyed(calendar::PlannerKeys, calendar::DayKey(m, d, y), calendar::PlannerKeys.size);
}

std::uint8_t DayColour(const YearView& v, int m, int d, std::uint8_t ground) {
  const int y = v.year;
  if (y == v.given.year && m == v.given.month && d == v.given.day) return kGivenDay;
  if (y == v.real.year && m == v.real.month && d == v.real.day) return kRealToday;
  const bool note = HasNote(y, m, d), planner = HasPlanner(y, m, d);
  const std::uint8_t mark = note && planner ? kBothDay : note ? kNoteDay : planner ? kPlannerDay : ground;
  return static_cast<std::uint8_t>((ground & 0xF0) | (mark & 0x0F));
}

std::string Two(int d) { return d < 10 ? " " + std::to_string(d) : std::to_string(d); }

void DrawSmallMonth(const YearView& v, int m) {
  const int top = kFirstBlockRow + (m - 1) / 4 * kBlockRows, left = (m - 1) % 4 * kBlockWidth;
  const std::uint8_t ground = Ground(m);
  for (int r = 0; r < kBlockRows; ++r) term::Fill(top + r, left, kBlockWidth, ' ', ground);
  const std::string name = MonthName(m);
  term::Put(top, left + (kBlockWidth - static_cast<int>(name.size())) / 2, name, m == v.month ? kChosen : ground);
  const int first = plat::Weekday(v.year, m, 1);
  for (int d = 1; d <= DaysInMonth(v.year, m); ++d) {
    const int cell = first + d - 1;
    term::Put(top + 1 + cell / 7, left + cell % 7 * 3, Two(d), DayColour(v, m, d, ground));
  }
}

void DrawYear(const YearView& v) {
  DrawFrame("YEAR " + std::to_string(v.year), {});
  term::Fill(kButtonRow, 0, kWidth, ' ', kBar);
  // Every other month's days in blue letters, so that SA and SU stay apart.
  for (int i = 0; i < 4; ++i) term::Put(kButtonRow, i * kBlockWidth, kWeekdays, i % 2 == 0 ? kBar : 0x71);
  for (int m = 1; m <= 12; ++m) DrawSmallMonth(v, m);
  term::Fill(kStatusRow, 0, kWidth, ' ', kWork);
  term::Put(kStatusRow, 1, "NOTE", kNoteDay | 0x10);
  term::Put(kStatusRow, 6, "PLANNER", kPlannerDay | 0x10);
  term::Put(kStatusRow, 14, "BOTH", kBothDay | 0x10);
  term::Put(kStatusRow, 19, "TODAY", kRealToday);
  term::Put(kStatusRow, 26, "ARROWS: MONTH  PGUP/PGDN: YEAR  ENTER: MONTH'S N AND P", kWork);
  DrawStatus("H HELP  ESC BACK");
}

// The chosen month large: each day with N under it for a note and P for a
// planner.
void ShowMonth(const YearView& v) {
  DrawFrame(std::string(MonthName(v.month)) + " " + std::to_string(v.year), {});
  term::Fill(kButtonRow, 0, kWidth, ' ', kBar);
  const char* const names[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  for (int i = 0; i < 7; ++i) term::Put(kButtonRow, 5 + i * 10, names[i], kBar);
  const int first = plat::Weekday(v.year, v.month, 1);
  for (int d = 1; d <= DaysInMonth(v.year, v.month); ++d) {
    const int cell = first + d - 1, row = kFirstWorkRow + 1 + cell / 7 * 3, col = 5 + cell % 7 * 10;
    term::Put(row, col, Two(d), DayColour(v, v.month, d, kWork));
    std::string marks = HasNote(v.year, v.month, d) ? "N" : " ";
    marks += HasPlanner(v.year, v.month, d) ? " P" : "  ";
    term::Put(row + 1, col, marks, kWork);
  }
  DrawStatus("ANY KEY: BACK TO THE YEAR");
  term::ReadKey();
}

void MoveMonths(YearView& v, int by) {
  int index = v.year * 12 + v.month - 1 + by;
  if (index < 1980 * 12) index = 1980 * 12;
  if (index > 2099 * 12 + 11) index = 2099 * 12 + 11;
  v.year = index / 12;
  v.month = index % 12 + 1;
}

}  // namespace

int RunMonths() {
  YearView v;
  v.given = Today();
  v.real = plat::GetDate();
  v.year = v.given.year;
  v.month = v.given.month;
  calendar::LoadNoteKeys();
  calendar::LoadPlannerKeys();
  for (;;) {
    DrawYear(v);
    const plat::BiosKey k = term::ReadKey();
    if (IsEsc(k)) return 0;
    if (IsScan(k, kScanLeft)) MoveMonths(v, -1);
    if (IsScan(k, kScanRight)) MoveMonths(v, 1);
    if (IsScan(k, kScanUp)) MoveMonths(v, -4);
    if (IsScan(k, kScanDown)) MoveMonths(v, 4);
    if (IsScan(k, kScanPgUp)) MoveMonths(v, -12);
    if (IsScan(k, kScanPgDn)) MoveMonths(v, 12);
    if (IsEnter(k)) ShowMonth(v);
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
  }
}

}  // namespace companions
