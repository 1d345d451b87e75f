// The day's summary, read straight from the record files.
#include "exchange/today.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/readonly.h"
#include "records/dailyrec.h"
#include "records/dates.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "records/todorec.h"
#include "state/settings.h"

namespace exchange {

namespace {

constexpr int kReminderSlots = 15;
constexpr int kWideColumns = 54;  // the notes pad and the reminders
constexpr int kWideRows = 18;
constexpr int kDayColumns = 49;   // the calendar's day notes
constexpr int kDayRows = 16;      // every row the calendar's editor reaches

void Add(DaySummary& s, const std::string& title, std::vector<std::string> lines) {
  // Sections land in the summary in the order they are added, and one without lines leaves no
  // title behind.
  if (!lines.empty()) s.sections.push_back({title, std::move(lines)});
}

// Stops at the first slot whose heading gives this month and day; the year is not compared, so the
// same reminder matches in any year.
void ReminderSection(DaySummary& s, int month, int day) {
  std::vector<std::string> lines;
  std::string error;
  const bool ok = plat::ReadRecordsReadOnly(
      "HREMIND.DAT", notes::kNoteRecordSize,
      [&](std::uint32_t n, const std::uint8_t* bytes) {
        // Only records 0 to 14 are reminder slots; returning false ends the read there, whatever
        // the file holds after them.
        if (n >= kReminderSlots) return false;
        notes::NoteRecord r;
        notes::DecodeNote(bytes, r);
        // No date has month 0 or day 0, so values left at zero cannot match.
        int m = 0;
        int d = 0;
        reminders::HeadingDate(r, m, d);
        if (m != month || d != day) return true;
        lines.push_back(plat::Cp437ToUtf8(notes::Heading(r)));
        // The body is indented beneath its heading here, and FormatSummary indents every line
        // again: the heading is printed two columns in, the body four.
        for (std::string& line : BodyLines(r.body, kWideColumns, kWideRows)) lines.push_back("  " + line);
        return false;
      },
      error);
  if (!ok) s.problems.push_back(error);
  Add(s, "Reminder", std::move(lines));
}

void AppointmentSection(DaySummary& s, const std::string& key) {
  std::vector<std::string> lines;
  std::string error;
  const bool ok = plat::ReadRecordsReadOnly(
      "HAPPOINT.DAT", notes::kNoteRecordSize,
      [&](std::uint32_t, const std::uint8_t* bytes) {
        notes::NoteRecord r;
        notes::DecodeNote(bytes, r);
        // The heading is compared as stored, before any conversion to UTF-8, with the key
        // SummariseDay built; the first match ends the read.
        if (notes::Heading(r) != key) return true;
        lines = BodyLines(r.body, kDayColumns, kDayRows);
        return false;
      },
      error);
  if (!ok) s.problems.push_back(error);
  Add(s, "Appointment", std::move(lines));
}

// Relies on SummariseDay having loaded the settings, since firstHour turns a row number into an
// hour.
void PlannerSection(DaySummary& s, const std::string& key) {
  std::vector<std::string> lines;
  std::string error;
  const bool ok = plat::ReadRecordsReadOnly(
      "HDAILY.DAT", planner::kDailyRecordSize,
      [&](std::uint32_t, const std::uint8_t* bytes) {
        planner::DailyRecord r;
        planner::DecodeDaily(bytes, r);
        if (planner::Text(r.heading) != key) return true;
        for (int row = 0; row < planner::kDailyLines; ++row) {
          const std::string text = planner::Text(r.lines[row]);
          // A blank row is skipped but still counted, so the rows after it keep their hours.
          if (text.find_first_not_of(' ') == std::string::npos) continue;
          // On a 24-hour clock, as the exports count: row r is the hour
          // firstHour + r (the planner's own labels go from 12 to 1).
          const int hour = ((state::Settings.firstHour + row) % 24 + 24) % 24;
          char label[8];
          std::snprintf(label, sizeof label, "%02d:00", hour);
          lines.push_back(std::string(label) + "  " + plat::Cp437ToUtf8(text));
        }
        return false;
      },
      error);
  if (!ok) s.problems.push_back(error);
  Add(s, "Daily planner", std::move(lines));
}

void NoteSection(DaySummary& s) {
  std::vector<std::string> lines;
  std::string error;
  const bool ok = plat::ReadRecordsReadOnly(
      "Hnote.dat", notes::kNoteRecordSize,
      [&](std::uint32_t, const std::uint8_t* bytes) {
        notes::NoteRecord r;
        notes::DecodeNote(bytes, r);
        lines = BodyLines(r.body, kWideColumns, kWideRows);
        // Only the first record is the note pad, so the read ends after it.
        return false;
      },
      error);
  if (!ok) s.problems.push_back(error);
  Add(s, "Note pad", std::move(lines));
}

// The open to-dos of the list that are due on the day or were due before it.
void TodoSection(DaySummary& s, int year, int month, int day) {
  // As a day number, the date compares with a due date as a plain integer.
  const long today = plat::DaysFromCivil(year, month, day);
  std::vector<std::pair<long, std::string>> due;
  std::string error;
  if (!lists::ForEachTodo(
          [&](const lists::Todo& t, const notes::NoteRecord&) {
            // A negative due date stands for no day, and without this test it would pass as
            // overdue.
            if (t.done || t.due < 0 || t.due > today) return;
            const std::string title = plat::Cp437ToUtf8(t.title);
            due.emplace_back(t.due, t.due == today ? title : title + " (overdue since " + lists::DueText(t.due) + ")");
          },
          error))
    s.problems.push_back(error);
  // The longest overdue come first and today's last; a stable sort keeps to-dos of the same day in
  // list order.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> lines;
  for (auto& d : due) lines.push_back(std::move(d.second));
  Add(s, "To-do", std::move(lines));
}

}  // namespace

// The cells lie row after row from index 1, with no separators, so the width must be the one the
// body was laid out with. At width 54, row 2, column 3 is body[1 + 108 + 3] = body[112]. The body
// must hold at least 1 + width * rows bytes.
std::vector<std::string> BodyLines(const unsigned char* body, int width, int rows) {
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      const unsigned char cell = body[1 + width * r + c];
      // Zero and hidden-code cells become blanks, so the trimming below removes them at the end of
      // a row as well.
      row.push_back(cell == 0 || cell == notes::kHiddenCode ? ' ' : static_cast<char>(cell));
    }
    // In a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    lines.push_back(plat::Cp437ToUtf8(row));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  // Blank rows between text stay: "", "a", "", "b", "" becomes "a", "", "b". A wholly blank body
  // was emptied from the end already, and nothing is erased here.
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(first));
  return lines;
}

DaySummary SummariseDay(int year, int month, int day) {
  DaySummary s;
  // Must come before PlannerSection, which reads firstHour.
  state::LoadSettings();
  const std::string key = DayKeyOf(year, month, day);
  ReminderSection(s, month, day);
  AppointmentSection(s, key);
  PlannerSection(s, key);
  TodoSection(s, year, month, day);
  NoteSection(s);
  return s;
}

std::string FormatSummary(const DaySummary& summary) {
  std::string out;
  for (const DaySummary::Section& section : summary.sections) {
    // The empty line goes before each section but the first, so the text does not end with one.
    if (!out.empty()) out += "\n";
    out += section.title + "\n";
    for (const std::string& line : section.lines) out += "  " + line + "\n";
  }
  return out;
}

}  // namespace exchange
