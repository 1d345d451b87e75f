// What dkward --alarms finds due: the planner hours about to begin (or just
// begun while the computer slept), the day's reminders and its note, less
// what was announced before.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace exchange {

// A minute of the host's local time.
struct AlarmMoment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// YYYY-MM-DDTHH:MM of a day that exists; false otherwise.
bool ParseMoment(const std::string& text, AlarmMoment& out);

struct AlarmSettings {
  int lead = 10;            // minutes before a planner hour
  int reminders = 9 * 60;   // minutes after midnight
  bool note = false;        // the day's note with the reminders
};

struct Announcement {
  std::string id;  // its line in the state file
  std::string summary;
  std::string body;
  bool critical = false;  // its time has come
};

struct AlarmCheck {
  std::vector<Announcement> due;
  std::vector<std::string> problems;  // one line per file that could not be read
};

// Reads the data files of the current directory (never writing them, never
// waiting for them) and gives what is due at `now` whose id `announced` does
// not hold: planner rows in the order of their hours, then the reminders,
// then the note. firstHour comes from DKWARD.cfg, the rows' on and off from
// ALARMS.TXT.
AlarmCheck DueAlarms(const AlarmMoment& now, const AlarmSettings& settings, const std::set<std::string>& announced);

// The state file's lines that are still worth keeping at `now`: those of
// the last week. Lines that do not begin with a date are dropped.
std::vector<std::string> KeptAnnouncements(const std::string& stateText, const AlarmMoment& now);

}  // namespace exchange
