// What the calendar tests share: record images for HAPPOINT.DAT and
// HDAILY.DAT, where a day sits in the grid, and what a cell shows.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace caltest {

constexpr int kNote = 1582;
constexpr int kNoteBody = 81;  // offset of body cell 0
constexpr int kDaily = 1458;

// A note record: the heading as a length-prefixed text, body cells by (cell, code).
std::string NoteBytes(const std::string& heading, const std::vector<std::pair<int, int>>& cells = {});
// A daily record: the heading and, by (row, text), some hour rows.
std::string DailyBytes(const std::string& heading, const std::vector<std::pair<int, std::string>>& rows = {});
// Record n of a file image.
std::string RecordOf(const std::string& file, int size, int n);
// The heading value of a record image (length byte, then the characters).
std::string HeadingOf(const std::string& record);

// Top-left point of day d's number in the grid of that month.
struct Point {
  int x, y;
};
Point DayCell(int year, int month, int day);

// True when every set pixel of the 8x8 glyphs of `text` drawn at (x, y) has
// that colour.
bool TextAt(int x, int y, const std::string& text, int colour);
bool ShowsNoteMark(const Point& p);
bool ShowsPlannerMark(const Point& p);
// The red frame of the current day around the cell.
bool Framed(const Point& p);

// A calendar test: the clipboard empty, the date moved to the given day.
class CalendarTest : public dktest::AppTest {
 protected:
  void SetUp() override;
  // Moves the system date (the host's stays 1994-03-09).
  static void StartOn(int year, int month, int day);
  // Runs the calendar with the key lists loaded first, as the shell does.
  static void Run();
  // Runs it while no file may grow past `bytes`; the exit code it ended with
  // (-1 when it returned) and what it wrote to standard error.
  static int RunWithFileLimit(std::size_t bytes, std::string& report);
};

}  // namespace caltest
