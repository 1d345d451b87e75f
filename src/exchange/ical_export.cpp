// iCalendar export: day notes as all-day events, planner rows as one-hour
// events, reminders as yearly all-day events.
#include <libical/ical.h>

#include <cstdint>
#include <cstdio>

#include "exchange/ical.h"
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

icaltimetype DateOf(int y, int m, int d) {
  icaltimetype t = icaltime_null_date();
  t.year = y;
  t.month = m;
  t.day = d;
  return t;
}

icaltimetype TimeOf(int y, int m, int d, int hour) {
  icaltimetype t = icaltime_null_time();
  t.year = y;
  t.month = m;
  t.day = d;
  t.hour = hour;
  return icaltime_normalize(t);
}

std::string Uid(const char* file, std::uint32_t record, const std::string& rest) {
  return std::string(file) + "-" + std::to_string(record) + "-" + rest + "@deskward";
}

std::string Stamp(int y, int m, int d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d%02d%02d", y, m, d);
  return s;
}

void AddEvent(icalcomponent* cal, const std::string& uid, icaltimetype start, icaltimetype end,
              const std::string& summary, const std::string& description, const char* rrule) {
  icalcomponent* ev = icalcomponent_new_vevent();
  icalcomponent_add_property(ev, icalproperty_new_uid(uid.c_str()));
  icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(ev, icalproperty_new_dtstart(start));
  icalcomponent_add_property(ev, icalproperty_new_dtend(end));
  icalcomponent_add_property(ev, icalproperty_new_summary(summary.c_str()));
  if (!description.empty()) icalcomponent_add_property(ev, icalproperty_new_description(description.c_str()));
  if (rrule != nullptr) icalcomponent_add_property(ev, icalproperty_new_rrule(icalrecurrencetype_from_string(rrule)));
  icalcomponent_add_component(cal, ev);
}

// Every row of the body down to its last non-empty one (leading empty rows
// kept, so that an import gives the same cells back).
std::vector<std::string> AllRows(const std::uint8_t* body, int width, int rows) {
  std::vector<std::string> lines = BodyLines(body, width, rows);
  if (lines.empty()) return lines;
  std::vector<std::string> all;
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string> one = BodyLines(body + width * r, width, 1);
    all.push_back(one.empty() ? std::string() : one[0]);
  }
  while (!all.empty() && all.back().empty()) all.pop_back();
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

void DayNotes(icalcomponent* cal, const DayRange& range, ExportResult& out) {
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
            icaltimetype start = DateOf(y, m, d);
            icaltimetype end = start;
            icaltime_adjust(&end, 1, 0, 0, 0);
            AddEvent(cal, Uid("happoint", n, Stamp(y, m, d)), start, end, FirstNonEmpty(rows), Joined(rows), nullptr);
            return true;
          },
          error))
    out.problems.push_back(error);
}

void PlannerRows(icalcomponent* cal, const DayRange& range, ExportResult& out) {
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
              const icaltimetype start = TimeOf(y, m, d, firstHour + row);
              const icaltimetype end = TimeOf(y, m, d, firstHour + row + 1);
              AddEvent(cal, Uid("hdaily", n, Stamp(y, m, d) + "-" + std::to_string(row)), start, end,
                       plat::Cp437ToUtf8(text), std::string(), nullptr);
            }
            return true;
          },
          error))
    out.problems.push_back(error);
}

void Reminders(icalcomponent* cal, const DayRange& range, int thisYear, ExportResult& out) {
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
            icaltimetype start = DateOf(y, m, d);
            icaltimetype end = start;
            icaltime_adjust(&end, 1, 0, 0, 0);
            AddEvent(cal, Uid("hremind", n, Stamp(0, m, d).substr(4)), start, end, summary,
                     Joined(AllRows(r.body, kWideColumns, kWideRows)), "FREQ=YEARLY");
            return true;
          },
          error))
    out.problems.push_back(error);
}

}  // namespace

ExportResult ExportCalendar(const DayRange& range, int thisYear) {
  ExportResult out;
  state::LoadSettings();
  icalcomponent* cal = icalcomponent_new_vcalendar();
  icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
  icalcomponent_add_property(cal, icalproperty_new_prodid("-//Deskward Plus 1.6//dkical//EN"));
  DayNotes(cal, range, out);
  PlannerRows(cal, range, out);
  Reminders(cal, range, thisYear, out);
  char* text = icalcomponent_as_ical_string_r(cal);
  out.ics = text;
  icalmemory_free_buffer(text);
  icalcomponent_free(cal);
  return out;
}

}  // namespace exchange
