/*
 * Builds calendar data of a chosen size for benchmarks and clears it away afterwards.
 * MakeYearsOfRecords remembers the current directory, moves into a scratch one and has
 * WriteYearsOfRecords fill it through relative file names; RemoveFixture goes back and deletes it.
 * The remembered directory is a single shared variable, so each fixture must be removed before the
 * next one is made.
 */
#include "calendar_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/clock.h"
#include "records/dailyrec.h"
#include "records/noterec.h"

namespace calbench {

namespace {

// February stands at 28 here; the day step in WriteYearsOfRecords puts 29 in its place for leap
// years.
constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Month and day have no leading zeros and the year keeps its last two digits, so 6 December 2079
// gives 12/6/79. Keys start to repeat after 36,525 days, when 1 January 2080 gives 1/1/80 again.
std::string KeyOf(int y, int m, int d) {
  return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y).substr(2);
}

std::string previousDir;

}  // namespace

std::string MakeYearsOfRecords(int days) {
  previousDir = std::filesystem::current_path().string();
  char pattern[] = "/tmp/dkcalbench.XXXXXX";
  const std::string dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  std::filesystem::current_path(dir);
  WriteYearsOfRecords(days);
  return dir;
}

void WriteYearsOfRecords(int days) {
  std::ofstream notesFile("HAPPOINT.DAT", std::ios::binary);
  std::ofstream dailyFile("HDAILY.DAT", std::ios::binary);
  std::vector<std::uint8_t> note(notes::kNoteRecordSize);
  std::vector<std::uint8_t> daily(planner::kDailyRecordSize);
  // With 0 days the loop further down does not run, so these two records are all that each file
  // gets.
  if (days == 0) {
    notes::NoteRecord n{};
    notes::EncodeNote(n, note.data());
    planner::DailyRecord p{};
    planner::SetText(p.heading, "XXX");
    planner::EncodeDaily(p, daily.data());
    for (int i = 0; i < 2; ++i) {
      notesFile.write(reinterpret_cast<const char*>(note.data()), static_cast<std::streamsize>(note.size()));
      dailyFile.write(reinterpret_cast<const char*>(daily.data()), static_cast<std::streamsize>(daily.size()));
    }
  }
  int y = 1980, m = 1, d = 1;
  for (int i = 0; i < days; ++i) {
    const std::string key = KeyOf(y, m, d);
    notes::NoteRecord n{};
    notes::SetHeading(n, key);
    const std::string text = "Meeting about the plans for " + key + ", bring the papers.";
    // The text starts at the second element of body; the first is not written here.
    std::memcpy(n.body + 1, text.data(), text.size());
    notes::EncodeNote(n, note.data());
    notesFile.write(reinterpret_cast<const char*>(note.data()), static_cast<std::streamsize>(note.size()));
    planner::DailyRecord p{};
    planner::SetText(p.heading, key);
    planner::SetText(p.lines[2], "Call the office");
    planner::SetText(p.lines[5], "Lunch with " + key);
    planner::EncodeDaily(p, daily.data());
    dailyFile.write(reinterpret_cast<const char*>(daily.data()), static_cast<std::streamsize>(daily.size()));
    // Carries day into month and month into year. After 29 February 1980, d becomes 30, which is
    // over 29, so the next key is 3/1/80.
    if (++d > (m == 2 && Leap(y) ? 29 : kDaysIn[m - 1])) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  std::ofstream cfg("DKWARD.cfg", std::ios::binary);
  for (const char* line : {"1", "0", "", " ", "0", "", "11", "2", "0", "7", "0", "7", "8", "0", "4", "1", "6", "1", "17"})
    cfg << line << "\r\n";
}

void RemoveFixture(const std::string& dir) {
  // Leaves the scratch directory before deleting it, so the process is not left in a directory
  // that is gone.
  std::filesystem::current_path(previousDir);
  std::filesystem::remove_all(dir);
}

}  // namespace calbench
