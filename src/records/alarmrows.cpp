// The alarm rows file: read, changed row by row, and written whole.
#include "records/alarmrows.h"

#include <string_view>
#include <unordered_map>

#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "records/dates.h"

namespace alarms {

namespace {

// Far more than a line for every row of a century of planners.
constexpr std::size_t kFileLimit = 32u << 20;

// The carriage return counts as a blank because lines are split at the line feed alone; otherwise
// the last word of a CR LF line would be "on\r" and match nothing.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next word of `line` from `at`, blanks before it skipped.
std::string_view Word(std::string_view line, std::size_t& at) {
  while (at < line.size() && Blank(line[at])) ++at;
  const std::size_t from = at;
  while (at < line.size() && !Blank(line[at])) ++at;
  return line.substr(from, at - from);
}

// Folds only `word`, and only A-Z; `lower` must already be in lower case.
bool SameLetters(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// Fills `row` only once all the checks have passed, so a refused line leaves it as it was. "3/7/94
// 5 OFF" gives day key 3/7/94, row 5, off.
bool ParseLine(std::string_view line, AlarmRow& row) {
  std::size_t at = 0;
  const std::string key(Word(line, at));
  const std::string_view number = Word(line, at);
  const std::string_view state = Word(line, at);
  // Word returns an empty view at the end of the line, so anything else here is a fourth word and
  // the line is refused.
  if (!Word(line, at).empty()) return false;
  int year = 0, month = 0, day = 0;
  // ParseDayKey accepts just one spelling of a date, so day keys can be compared as plain strings
  // in Find and AlarmOn.
  if (!exchange::ParseDayKey(key, year, month, day)) return false;
  // Two digits at most keep n below 100, so the sum cannot overflow; "05" is refused for its
  // leading zero.
  if (number.empty() || number.size() > 2 || number[0] == '0') return false;
  int n = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kAlarmRowCount) return false;
  if (SameLetters(state, "on")) {
    row.on = true;
  } else if (SameLetters(state, "off")) {
    row.on = false;
  } else {
    return false;
  }
  row.dayKey = key;
  row.row = n;
  return true;
}

// The pointer leads into the vector and holds only until a row is added or removed.
AlarmRow* Find(AlarmRows& rows, const std::string& dayKey, int row) {
  for (AlarmRow& r : rows.rows)
    if (r.row == row && r.dayKey == dayKey) return &r;
  return nullptr;
}

}  // namespace

AlarmRows ParseAlarmRows(const std::string& text) {
  AlarmRows out;
  std::unordered_map<std::string, std::size_t> seen;  // day key and row: index in out
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    AlarmRow row;
    if (ParseLine(std::string_view(text).substr(from, end - from), row)) {
      std::string id = row.dayKey + ' ' + std::to_string(row.row);
      // emplace leaves an entry that is already there alone, so it->second stays the index of the
      // first line for that day and row. "3/7/94 5 on" followed later by "3/7/94 5 off" gives one
      // row, in the first line's place, turned off.
      const auto [it, added] = seen.emplace(std::move(id), out.rows.size());
      if (added) {
        out.rows.push_back(std::move(row));
      } else {
        out.rows[it->second].on = row.on;
      }
    }
    // When the last line has no line feed, end is the text's size, so this steps past it and the
    // loop stops.
    from = end + 1;
  }
  return out;
}

bool ReadAlarmRows(AlarmRows& out, std::string& error) {
  out.rows.clear();
  if (!plat::FileExists(kAlarmRowsFile)) return true;
  std::string text;
  // One byte more than the limit is asked for, so that the size test below can tell a file that is
  // too large from one that just fills the limit.
  if (!plat::ReadWholeFile(kAlarmRowsFile, text, kFileLimit + 1)) {
    error = std::string(kAlarmRowsFile) + " cannot be read";
    return false;
  }
  if (text.size() > kFileLimit) {
    error = std::string(kAlarmRowsFile) + " is too large";
    return false;
  }
  out = ParseAlarmRows(text);
  return true;
}

bool AlarmOn(const AlarmRows& rows, const std::string& dayKey, int row) {
  for (const AlarmRow& r : rows.rows)
    if (r.row == row && r.dayKey == dayKey) return r.on;
  return true;
}

void SetAlarm(AlarmRows& rows, const std::string& dayKey, int row, bool on) {
  if (dayKey.empty() || row < 1 || row > kAlarmRowCount) return;
  if (AlarmRow* r = Find(rows, dayKey, row)) {
    r->on = on;
  } else {
    rows.rows.push_back(AlarmRow{dayKey, row, on});
  }
}

std::string FormatAlarmRows(const AlarmRows& rows) {
  std::string bytes;
  for (const AlarmRow& r : rows.rows) {
    bytes += r.dayKey;
    bytes += ' ';
    bytes += std::to_string(r.row);
    bytes += r.on ? " on\r\n" : " off\r\n";
  }
  return bytes;
}

int WriteAlarmRows(const AlarmRows& rows) {
  const std::string bytes = FormatAlarmRows(rows);
  const std::string existing = plat::FindEntryAnyCase(kAlarmRowsFile);
  if (existing.empty()) {
    // If a file of this name has appeared since the lookup, creation reports kCreateExists and the
    // write goes on as a replacement; any other result, success included, is final.
    const int made = plat::CreateNewFile(kAlarmRowsFile, bytes);
    if (made != plat::kCreateExists) return made;
  }
  return plat::ReplaceFile(plat::ResolveName(kAlarmRowsFile), bytes);
}

}  // namespace alarms
