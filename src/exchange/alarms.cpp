// The alarms due at a minute, read straight from the record files.
#include "exchange/alarms.h"

#include <algorithm>
#include <cstdint>

#include "exchange/recordindex.h"
#include "exchange/today.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/readonly.h"
#include "records/alarmrows.h"
#include "records/dailyrec.h"
#include "records/dates.h"
#include "records/heading.h"
#include "records/hours.h"
#include "records/noterec.h"
#include "records/reminderslots.h"
#include "state/settings.h"

namespace exchange {

namespace {

constexpr const char* kDailyFile = "HDAILY.DAT";
constexpr const char* kNoteFile = "HAPPOINT.DAT";
constexpr long kDay = 24 * 60;
constexpr int kCreatorsFirstHour = 6;
constexpr long kLateFor = 60;  // minutes after an hour begins that it is still announced, late
constexpr long kKeptDays = 7;
constexpr int kNoteColumns = 49;  // the calendar's day note
constexpr int kNoteRows = 16;
constexpr int kReminderColumns = 54;
constexpr int kReminderRows = 18;

long DaysOf(int y, int m, int d) { return plat::DaysFromCivil(y, m, d); }
void DateOf(long days, int& y, int& m, int& d) { plat::CivilFromDays(days, y, m, d); }

// Takes 0 to 99 only: 7 gives "07", while 100 would no longer yield a digit.
std::string Two(long n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// Every announcement id begins with this date, and KeptAnnouncements reads it back from the first
// ten characters to tell the line's age.
std::string IsoOf(long days) {
  int y = 0, m = 0, d = 0;
  DateOf(days, y, m, d);
  return std::to_string(y) + "-" + Two(m) + "-" + Two(d);
}

std::string KeyOf(long days) {
  int y = 0, m = 0, d = 0;
  DateOf(days, y, m, d);
  return DayKeyOf(y, m, d);
}

std::string ClockOf(long minuteOfDay) { return Two(minuteOfDay / 60) + ":" + Two(minuteOfDay % 60); }

// A line of the state file holds no line end, whatever the text held.
std::string OneLine(std::string text) {
  // An id with a line end would be split in the state file; neither half would match it at the
  // next run, and it would be announced again.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  // The separator goes in only once there is text, so empty lines at the start leave no trace
  // while later ones stay as blank lines.
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

struct Planner {
  long day = 0;  // the day it is the planner of
  std::string key;
  bool found = false;
  planner::DailyRecord record{};
};

// The first record of each of the days, as the planner finds them.
void FindPlanners(std::vector<Planner>& planners, AlarmCheck& check) {
  std::vector<std::string> keys;
  // The keys keep the order of the planners, which is why first[i] below belongs to planners[i].
  for (const Planner& p : planners) keys.push_back(p.key);
  const std::vector<long> first = FirstRecordsKeyed(kDailyFile, planner::kDailyRecordSize, keys, check.problems);
  std::uint8_t bytes[planner::kDailyRecordSize];
  for (std::size_t i = 0; i < planners.size(); ++i) {
    std::string error;
    if (first[i] == kNoRecord) continue;
    if (!plat::ReadRecordAt(kDailyFile, planner::kDailyRecordSize, static_cast<std::uint32_t>(first[i]), bytes, error)) {
      // A read can fail without an error text; the day then counts as having no planner and
      // nothing is reported.
      if (!error.empty()) check.problems.push_back(error);
      continue;
    }
    planner::DecodeDaily(bytes, planners[i].record);
    planners[i].found = true;
  }
}

// Works in minutes since 1970-01-01 local time, so hours of neighbouring days compare directly
// across midnight.
void PlannerRows(long now, long today, const AlarmSettings& settings, AlarmCheck& check) {
  // An hour of yesterday's planner can be past midnight, and one of
  // tomorrow's can be within the lead time before it.
  std::vector<Planner> planners(3);
  for (int i = 0; i < 3; ++i) {
    planners[i].day = today - 1 + i;
    planners[i].key = KeyOf(planners[i].day);
  }
  FindPlanners(planners, check);
  alarms::AlarmRows rows;
  std::string error;
  // The failure is reported but does not end the search; the planner rows are still looked at.
  if (!alarms::ReadAlarmRows(rows, error)) check.problems.push_back(error + "; every row rings");
  std::vector<std::pair<long, Announcement>> found;
  for (const Planner& p : planners) {
    if (!p.found) continue;
    for (int r = 0; r < planner::kDailyLines; ++r) {
      std::string text = planner::Text(p.record.lines[r]);
      // In a row of blanks nothing is found, npos + 1 wraps to 0 and the whole text goes; the test
      // below then skips the row.
      text.erase(text.find_last_not_of(' ') + 1);
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const int hour = planner::RowClockHour(state::Settings.firstHour, r);
      if (hour < 0) continue;
      // Hours from 24 on belong to the next day: hour 25 in the planner of March 9 begins at 01:00
      // on March 10, and the id carries that date.
      const long day = p.day + hour / 24;
      const long begins = day * kDay + (hour % 24) * 60L;
      // With a lead of 10, the hour 14:00 is ahead from 13:50 to 14:00 and late from 14:01 to
      // 14:59; at 15:00 it is no longer announced.
      const bool ahead = now >= begins - settings.lead && now <= begins;
      const bool late = now > begins && now < begins + kLateFor;
      if (!ahead && !late) continue;
      // Rows count from 1 here, and the key is that of the planner's own day, even for an hour
      // past midnight.
      if (!alarms::AlarmOn(rows, p.key, r + 1)) continue;
      const std::string utf8 = OneLine(plat::Cp437ToUtf8(text.substr(first)));
      const std::string clock = ClockOf((hour % 24) * 60L);
      Announcement a;
      // The id leaves out "(late)", so an hour announced ahead is not announced again once it has
      // begun. A changed text makes a new id and is announced anew.
      a.id = IsoOf(day) + " " + clock + " row " + utf8;
      a.summary = clock + " " + utf8 + (late ? " (late)" : "");
      a.critical = now >= begins;
      found.emplace_back(begins, std::move(a));
    }
  }
  // Stable, so rows that begin at the same minute stay in planner order, the earlier day first.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) check.due.push_back(std::move(f.second));
}

void Reminders(long today, AlarmCheck& check) {
  int y = 0, m = 0, d = 0;
  DateOf(today, y, m, d);
  std::string error;
  const bool ok = plat::ReadRecordsReadOnly(
      "HREMIND.DAT", notes::kNoteRecordSize,
      [&](std::uint32_t n, const std::uint8_t* bytes) {
        if (n >= reminders::kSlots) return false;
        notes::NoteRecord r;
        notes::DecodeNote(bytes, r);
        int month = 0;
        int day = 0;
        reminders::HeadingDate(r, month, day);
        // Only month and day are compared, so a reminder comes back every year; the year in its id
        // makes it new each time.
        if (month != m || day != d) return true;
        Announcement a;
        a.summary = OneLine(plat::Cp437ToUtf8(notes::Heading(r)));
        a.body = Joined(BodyLines(r.body, kReminderColumns, kReminderRows));
        // The body is not part of the id: changing it after the announcement does not bring the
        // reminder up again that day.
        a.id = IsoOf(today) + " reminder " + a.summary;
        check.due.push_back(std::move(a));
        return true;
      },
      error);
  // Reminders found before the failure stay in check.due.
  if (!ok) check.problems.push_back(error);
}

void DayNote(long today, AlarmCheck& check) {
  const long first = FirstRecordsKeyed(kNoteFile, notes::kNoteRecordSize, {KeyOf(today)}, check.problems)[0];
  if (first == kNoRecord) return;
  std::uint8_t bytes[notes::kNoteRecordSize];
  std::string error;
  if (!plat::ReadRecordAt(kNoteFile, notes::kNoteRecordSize, static_cast<std::uint32_t>(first), bytes, error)) {
    if (!error.empty()) check.problems.push_back(error);
    return;
  }
  notes::NoteRecord r;
  notes::DecodeNote(bytes, r);
  const std::vector<std::string> lines = BodyLines(r.body, kNoteColumns, kNoteRows);
  // A note without lines is not announced. The id holds only the day, so a note edited after its
  // announcement is not shown a second time.
  if (!lines.empty()) check.due.push_back({IsoOf(today) + " note", "Appointment", Joined(lines), false});
}

// The caller has to make sure that text reaches from + length; ParseMoment does so by checking the
// size first.
bool Number(const std::string& text, std::size_t from, std::size_t length, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseMoment(const std::string& text, AlarmMoment& out) {
  // The size test comes first because the others index into the text. In "1994-03-09T08:30" the T
  // is at 10 and the colon at 13.
  if (text.size() != 16 || text[10] != 'T' || text[13] != ':') return false;
  AlarmMoment m;
  if (!ParseIsoDate(text.substr(0, 10), m.year, m.month, m.day)) return false;
  if (!Number(text, 11, 2, m.hour) || !Number(text, 14, 2, m.minute) || m.hour > 23 || m.minute > 59) return false;
  // Assigned only when every part is valid, so a failed parse leaves out untouched.
  out = m;
  return true;
}

AlarmCheck DueAlarms(const AlarmMoment& now, const AlarmSettings& settings, const std::set<std::string>& announced) {
  AlarmCheck check;
  // Without a first hour in DKWARD.cfg the planner shows the one the
  // data-file creator writes when it makes the file at the next start.
  state::Settings.firstHour = kCreatorsFirstHour;
  // Has to follow the default above; the other way round the default would replace the configured
  // hour.
  state::LoadSettings();
  const long today = DaysOf(now.year, now.month, now.day);
  const long minuteOfDay = now.hour * 60L + now.minute;
  PlannerRows(today * kDay + minuteOfDay, today, settings, check);
  // The reminders and the note come once a day; the files are not read
  // again once they were announced.
  if (minuteOfDay >= settings.reminders) {
    // The ids depend on the headings, so the file is read on every run from that minute until
    // midnight, and the erase below drops what was announced.
    Reminders(today, check);
    // The note's id is known without its text, so this can be tested before reading.
    if (settings.note && announced.count(IsoOf(today) + " note") == 0) DayNote(today, check);
  }
  std::erase_if(check.due, [&](const Announcement& a) { return announced.count(a.id) != 0; });
  return check;
}

std::vector<std::string> KeptAnnouncements(const std::string& stateText, const AlarmMoment& now) {
  // The day exactly seven days back is still kept: on March 10 that is March 3. Later dates stay
  // too, such as an hour just after the coming midnight.
  const long oldest = DaysOf(now.year, now.month, now.day) - kKeptDays;
  std::vector<std::string> kept;
  std::size_t from = 0;
  while (from < stateText.size()) {
    std::size_t end = stateText.find('\n', from);
    if (end == std::string::npos) end = stateText.size();
    const std::string line = stateText.substr(from, end - from);
    from = end + 1;
    int y = 0, m = 0, d = 0;
    // Eleven characters are a date and the space that follows it in every id.
    if (line.size() < 11 || line[10] != ' ' || !ParseIsoDate(line.substr(0, 10), y, m, d)) continue;
    if (DaysOf(y, m, d) >= oldest) kept.push_back(line);
  }
  return kept;
}

}  // namespace exchange
