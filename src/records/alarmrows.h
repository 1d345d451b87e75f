// ALARMS.TXT: which planner rows ring. One line per row whose alarm was
// changed, "M/D/YY ROW on" or "M/D/YY ROW off" (the day key as HDAILY.DAT
// writes it, ROW 1-17 from the top of the planner). A row with no line rings.
#pragma once
#include <string>
#include <vector>

namespace alarms {

inline constexpr const char* kAlarmRowsFile = "ALARMS.TXT";
inline constexpr int kAlarmRowCount = 17;

struct AlarmRow {
  std::string dayKey;
  int row = 0;  // 1-17
  bool on = true;
};

// The lines of the file in their order, one per day and row (a later line
// of the same day and row replaces an earlier one where it stood).
struct AlarmRows {
  std::vector<AlarmRow> rows;
};

// Reads ALARMS.TXT of the current directory (any letter case), never
// waiting on it. A missing file holds no lines. Lines that are not of the
// form above are passed over (and dropped by the next write). False with
// `error` set to a one-line reason when the file is there but cannot be
// read (not a regular file, unreadable, too large); `out` is then empty.
bool ReadAlarmRows(AlarmRows& out, std::string& error);

// Whether the row (1-17) of the day rings: true unless a line turns it off.
bool AlarmOn(const AlarmRows& rows, const std::string& dayKey, int row);

// Turns the row's alarm on or off: its line is changed where it stands, or
// added at the end. A row outside 1-17 or an empty day key is left alone.
void SetAlarm(AlarmRows& rows, const std::string& dayKey, int row, bool on);

// The file's bytes: each line ends in CR LF.
std::string FormatAlarmRows(const AlarmRows& rows);
// The rows of the text of a file, as ReadAlarmRows reads them.
AlarmRows ParseAlarmRows(const std::string& text);

// Writes ALARMS.TXT in the current directory as a whole: a new file that
// takes the name only when complete, so a reader sees the old lines or the
// new ones, never a part. 0 when done, else the DOS error number (the old
// file is then unchanged).
int WriteAlarmRows(const AlarmRows& rows);

}  // namespace alarms
