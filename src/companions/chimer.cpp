// The alarm setter: today's planner rows beside their hours, each ringing or
// not, and the lead time before an hour at which its alarm comes.
#include "companions/chimer.h"

#include <string>

#include "companions/screen.h"
#include "companions/today.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "platform/term/term.h"
#include "records/alarmrows.h"
#include "records/dailyrec.h"
#include "records/dates.h"
#include "records/hours.h"
#include "state/settings.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kHelpPage = 13;
constexpr int kRowsTop = 4;
constexpr int kMaxLead = 1440;

// What the screen shows between two keys. `day` holds today's planner only while `found` is true,
// for a search without a match leaves the last record it decoded there.
struct Chimer {
  std::string dayKey;
  bool found = false;
  planner::DailyRecord day{};
  alarms::AlarmRows rows;
  std::string problem;  // why ALARMS.TXT could not be read
  int chosen = 0;
};

// The first record of HDAILY.DAT headed by the day's key, as the planner
// finds it.
bool FindDay(const std::string& key, planner::DailyRecord& out) {
  std::string bytes;
  const std::string path = plat::ResolveName("HDAILY.DAT");
  if (!plat::FileExists(path) || !plat::ReadWholeFile(path, bytes, std::size_t{1} << 28)) return false;
  // Only whole records are decoded; a shorter piece at the end of the file is passed over.
  for (std::size_t at = 0; at + planner::kDailyRecordSize <= bytes.size(); at += planner::kDailyRecordSize) {
    planner::DecodeDaily(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, out);
    if (planner::Text(out.heading) == key) return true;
  }
  return false;
}

std::string HourLabel(int row) {
  const int hour = planner::RowHour(state::Settings.firstHour, row);
  std::string label = std::to_string(hour) + ":00";
  // Pads to five characters, so 9:00 lines up under 10:00.
  return std::string(label.size() < 5 ? 5 - label.size() : 0, ' ') + label;
}

void Draw(const Chimer& c) {
  DrawFrame("ALARMS", {"On/off", "Lead time", "Help"});
  term::Put(kFirstWorkRow, 2, c.found ? "TODAY'S PLANNER " + c.dayKey : "NO PLANNER FOR TODAY (" + c.dayKey + ")",
            kToday);
  for (int r = 0; r < planner::kDailyLines; ++r) {
    // Alarm rows are numbered from 1, screen rows from 0; Toggle adds the same 1.
    const bool on = alarms::AlarmOn(c.rows, c.dayKey, r + 1);
    std::string line = " " + HourLabel(r) + "  " + (on ? "ON " : "OFF") + "  ";
    line += c.found ? planner::Text(c.day.lines[r]).substr(0, 61) : "";
    line.resize(76, ' ');
    term::Put(kRowsTop + r, 2, line, r == c.chosen ? kChosen : on ? kWork : kDim);
  }
  if (!c.problem.empty()) term::Put(kLastWorkRow, 2, c.problem.substr(0, 76), kLate);
  DrawStatus("LEAD TIME " + std::to_string(plat::Config().alarmLead) + " MIN  SPACE: ON/OFF");
}

void Toggle(Chimer& c) {
  const bool on = alarms::AlarmOn(c.rows, c.dayKey, c.chosen + 1);
  // The switch is made on a copy, which becomes the current rows only after it was written. When
  // the write fails, the screen goes on showing the old state.
  alarms::AlarmRows changed = c.rows;
  alarms::SetAlarm(changed, c.dayKey, c.chosen + 1, !on);
  if (alarms::WriteAlarmRows(changed) != 0) {
    Tell({"ALARMS.TXT CANNOT BE WRITTEN: NOTHING WAS CHANGED."});
    return;
  }
  c.rows = changed;
}

void SetLead() {
  std::string minutes = std::to_string(plat::Config().alarmLead);
  for (;;) {
    if (!AskLine("MINUTES BEFORE THE HOUR (0-1440):", 4, minutes)) return;
    // std::stoi throws on text without digits, so this test has to come first. A refused entry
    // beeps and is asked for again with its text kept, until it is valid or the question is given
    // up.
    const bool digits = !minutes.empty() && minutes.find_first_not_of("0123456789") == std::string::npos;
    if (digits && std::stoi(minutes) <= kMaxLead) break;
    term::Beep();
  }
  // Going through the number drops leading zeros: 0015 is stored as 15.
  if (plat::SetPlatformSetting("alarm.lead", std::to_string(std::stoi(minutes))) != 0)
    Tell({"THE SETTINGS FILE CANNOT BE WRITTEN:", plat::PlatformConfPath().substr(0, 70)});
}

}  // namespace

int RunChimer() {
  Chimer c;
  // Has to come before the first Draw, since the hour labels are worked out from the first hour in
  // these settings.
  state::LoadSettings();
  const plat::DosDate d = Today();
  // The key is made once, so the screen stays on this day even when it is left open past midnight.
  c.dayKey = exchange::DayKeyOf(d.year, d.month, d.day);
  c.found = FindDay(c.dayKey, c.day);
  if (!alarms::ReadAlarmRows(c.rows, c.problem)) c.problem += "; EVERY ROW RINGS";
  for (;;) {
    Draw(c);
    const plat::BiosKey k = term::ReadKey();
    if (IsEsc(k)) return 0;
    if (IsScan(k, kScanUp) && c.chosen > 0) --c.chosen;
    if (IsScan(k, kScanDown) && c.chosen + 1 < planner::kDailyLines) ++c.chosen;
    if (IsScan(k, kScanHome) || IsScan(k, kScanPgUp)) c.chosen = 0;
    if (IsScan(k, kScanEnd) || IsScan(k, kScanPgDn)) c.chosen = planner::kDailyLines - 1;
    // While the alarm file could not be read, no row can be switched: the rows in memory may lack
    // what the file holds, and a switch writes them all. The lead time is kept elsewhere and can
    // still be set.
    if ((k.ch == ' ' || IsEnter(k) || IsLetter(k, 'o')) && c.problem.empty()) Toggle(c);
    if (IsLetter(k, 'l')) SetLead();
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
  }
}

}  // namespace companions
