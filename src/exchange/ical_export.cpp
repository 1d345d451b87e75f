// iCalendar export: day notes as all-day events, planner rows as one-hour
// events, reminders as yearly all-day events.
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "exchange/ical.h"
#include "exchange/ical_write.h"
#include "exchange/placement.h"
#include "exchange/today.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/readonly.h"
#include "records/dailyrec.h"
#include "records/dates.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "state/settings.h"

namespace exchange {

namespace {

constexpr int kDayColumns = 49;
constexpr int kDayRows = 16;
constexpr int kReminderSlots = 15;
constexpr int kWideColumns = 54;
constexpr int kWideRows = 18;

int DayNumber(int y, int m, int d) { return y * 10000 + m * 100 + d; }

bool InRange(const DayRange& r, int y, int m, int d) {
  const int n = DayNumber(y, m, d);
  return (r.from == 0 || n >= r.from) && (r.to == 0 || n <= r.to);
}

std::string Uid(const char* file, std::uint32_t record, const std::string& rest) {
  return std::string(file) + "-" + std::to_string(record) + "-" + rest + "@deskward";
}

std::string Stamp(int y, int m, int d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d%02d%02d", y, m, d);
  return s;
}

// Where the events go: each one is written as it is made, and handed on in
// pieces of about kPiece bytes, so the export holds little at a time however
// many events the files have.
constexpr std::size_t kPiece = 1 << 16;

struct Sink {
  const CalendarWriter& write;
  std::string stamp;  // one DTSTAMP for the whole export
  std::string piece;
};

void AddEvent(Sink& cal, IcalEvent& event) {
  AppendIcalEvent(cal.piece, event, cal.stamp);
  if (cal.piece.size() >= kPiece) {
    cal.write(cal.piece);
    cal.piece.clear();
  }
}

// Every row of the body down to its last non-empty one (leading empty rows
// kept, so that an import gives the same cells back), each row as the day's
// view shows it: blanks for empty and hidden cells, trailing blanks cut.
std::vector<std::string> AllRows(const std::uint8_t* body, int width, int rows) {
  std::vector<std::string> all;
  std::size_t kept = 0;
  std::string row;
  for (int r = 0; r < rows; ++r) {
    row.clear();
    for (int c = 0; c < width; ++c) {
      const std::uint8_t cell = body[1 + width * r + c];
      row.push_back(cell == 0 || cell == notes::kHiddenCode ? ' ' : static_cast<char>(cell));
    }
    row.erase(row.find_last_not_of(' ') + 1);
    all.push_back(row.empty() ? std::string() : plat::Cp437ToUtf8(row));
    if (!all.back().empty()) kept = all.size();
  }
  all.resize(kept);
  return all;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string s;
  for (std::size_t i = 0; i < rows.size(); ++i) s += (i ? "\n" : "") + rows[i];
  return s;
}

std::string FirstNonEmpty(const std::vector<std::string>& rows) {
  for (const std::string& r : rows)
    if (!r.empty()) return r;
  return std::string();
}

void DayNotes(Sink& cal, const DayRange& range, ExportResult& out) {
  std::string error;
  if (!plat::ReadRecordsReadOnly(
          "HAPPOINT.DAT", notes::kNoteRecordSize,
          [&](std::uint32_t n, const std::uint8_t* bytes) {
            notes::NoteRecord r;
            notes::DecodeNote(bytes, r);
            int y, m, d;
            if (!ParseDayKey(notes::Heading(r), y, m, d) || !InRange(range, y, m, d)) return true;
            const std::vector<std::string> rows = AllRows(r.body, kDayColumns, kDayRows);
            if (rows.empty()) return true;  // a day marked with an empty note carries no text
            IcalEvent event{Uid("happoint", n, Stamp(y, m, d)), y, m, d, -1, FirstNonEmpty(rows), Joined(rows), false};
            AddEvent(cal, event);
            return true;
          },
          error))
    out.problems.push_back(error);
}

void PlannerRows(Sink& cal, const DayRange& range, ExportResult& out) {
  std::string error;
  const int firstHour = state::Settings.firstHour;
  if (!plat::ReadRecordsReadOnly(
          "HDAILY.DAT", planner::kDailyRecordSize,
          [&](std::uint32_t n, const std::uint8_t* bytes) {
            planner::DailyRecord r;
            planner::DecodeDaily(bytes, r);
            int y, m, d;
            if (!ParseDayKey(planner::Text(r.heading), y, m, d) || !InRange(range, y, m, d)) return true;
            for (int row = 0; row < planner::kDailyLines; ++row) {
              std::string text = planner::Text(r.lines[row]);
              text.erase(text.find_last_not_of(' ') + 1);
              if (text.empty()) continue;
              // Row r is the hour firstHour + r of the day on a 24-hour clock.
              IcalEvent event{Uid("hdaily", n, Stamp(y, m, d) + "-" + std::to_string(row)), y, m, d, firstHour + row,
                              plat::Cp437ToUtf8(text), std::string(), false};
              AddEvent(cal, event);
            }
            return true;
          },
          error))
    out.problems.push_back(error);
}

void Reminders(Sink& cal, const DayRange& range, int thisYear, ExportResult& out) {
  std::string error;
  const int baseYear = range.from != 0 ? range.from / 10000 : thisYear;
  if (!plat::ReadRecordsReadOnly(
          "HREMIND.DAT", notes::kNoteRecordSize,
          [&](std::uint32_t n, const std::uint8_t* bytes) {
            if (n >= kReminderSlots) return false;
            notes::NoteRecord r;
            notes::DecodeNote(bytes, r);
            const std::string heading = plat::Cp437ToUtf8(notes::Heading(r));
            if (heading.find_first_not_of(' ') == std::string::npos) return true;  // an empty slot
            int m, d;
            reminders::HeadingDate(r, m, d);
            int y = baseYear;
            while (y < baseYear + 8 && !plat::IsValidDosDate(y, m, d)) ++y;  // 29 February waits for a leap year
            if (m == 0 || d == 0 || !plat::IsValidDosDate(y, m, d)) {
              out.problems.push_back("reminder " + std::to_string(n + 1) + " skipped, its date does not read: " + heading);
              return true;
            }
            const std::string summary = ReminderSummary(heading);
            IcalEvent event{Uid("hremind", n, Stamp(0, m, d).substr(4)), y, m, d, -1, summary,
                            Joined(AllRows(r.body, kWideColumns, kWideRows)), true};
            AddEvent(cal, event);
            return true;
          },
          error))
    out.problems.push_back(error);
}

}  // namespace

ExportResult ExportCalendar(const DayRange& range, int thisYear, const CalendarWriter& write) {
  ExportResult out;
  state::LoadSettings();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  Sink cal{write, IcalStamp(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec), {}};
  cal.piece = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Deskward Plus 1.6//dkical//EN\r\n";
  DayNotes(cal, range, out);
  PlannerRows(cal, range, out);
  Reminders(cal, range, thisYear, out);
  cal.piece += "END:VCALENDAR\r\n";
  write(cal.piece);
  return out;
}

ExportResult ExportCalendar(const DayRange& range, int thisYear) {
  std::string ics;
  ExportResult out = ExportCalendar(range, thisYear, [&](std::string_view text) { ics += text; });
  out.ics = std::move(ics);
  return out;
}

}  // namespace exchange
