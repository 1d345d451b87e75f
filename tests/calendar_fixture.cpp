/*
 * Builds byte images of note and daily records, locates day cells on the drawn screen and runs the
 * calendar from a known state. A test writes such images to its files, queues input and starts a
 * run; afterwards it cuts the files back into records and checks pixels relative to a DayCell
 * point. The clipboard and the current note record are globals that outlive a run, so SetUp clears
 * them before each test.
 */
#include "calendar_fixture.h"

#include <signal.h>
#include <sys/resource.h>

#include "calendar/calendar.h"
#include "calendar/links.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"
#include "records/noterec.h"

namespace caltest {

std::string NoteBytes(const std::string& heading, const std::vector<std::pair<int, int>>& cells) {
  std::string r(kNote, '\0');
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  for (const auto& [cell, code] : cells) r[kNoteBody + cell] = static_cast<char>(code);
  return r;
}

std::string DailyBytes(const std::string& heading, const std::vector<std::pair<int, std::string>>& rows) {
  std::string r(kDaily, '\0');
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  for (const auto& [row, text] : rows) {
    // Row 0 follows the 81-byte heading field and each row takes a length byte and up to 80
    // characters, so 17 rows end at 81 + 17 * 81 = 1458.
    r[81 + 81 * row] = static_cast<char>(text.size());
    r.replace(82 + 81 * row, text.size(), text);
  }
  return r;
}

std::string RecordOf(const std::string& file, int size, int n) {
  return file.substr(static_cast<std::size_t>(size) * n, size);
}

std::string HeadingOf(const std::string& record) {
  return record.substr(1, static_cast<unsigned char>(record[0]));
}

Point DayCell(int year, int month, int day) {
  const int first = plat::Weekday(year, month, 1);
  const int w = plat::Weekday(year, month, day);
  // 9 March 1994 is a Wednesday in a month that starts on a Tuesday: (8 + 2) / 7 = 1, so it sits
  // in the second row, at (296, 144).
  const int k = (day - 1 + first) / 7;
  return {152 + 48 * w, 120 + 24 * k};
}

bool TextAt(int x, int y, const std::string& text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = plat::kFont8[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((glyph[r] & (0x80 >> c)) != 0 && dktest::Pixel(x + 8 * static_cast<int>(i) + c, y + r) != colour)
          return false;
  }
  return true;
}

bool ShowsNoteMark(const Point& p) { return TextAt(p.x + 22, p.y, "N", 1); }
bool ShowsPlannerMark(const Point& p) { return TextAt(p.x + 22, p.y + 9, "P", 1); }

bool Framed(const Point& p) {
  return dktest::Pixel(p.x - 5, p.y + 5) == 4 && dktest::Pixel(p.x + 41, p.y + 5) == 4 &&
         dktest::Pixel(p.x + 10, p.y - 3) == 4 && dktest::Pixel(p.x + 10, p.y + 17) == 4;
}

void CalendarTest::SetUp() {
  AppTest::SetUp();
  calendar::clipboardFilled = false;
  for (std::uint8_t& cell : calendar::NoteClipboard) cell = 0;
  notes::noteRecord = notes::NoteRecord{};
}

void CalendarTest::StartOn(int year, int month, int day) { plat::SetDate(year, month, day); }

void CalendarTest::Run() {
  calendar::LoadNoteKeys();
  calendar::LoadPlannerKeys();
  calendar::RunCalendar();
}

int CalendarTest::RunWithFileLimit(std::size_t bytes, std::string& report) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  // Ignoring the signal makes a write past the limit fail with an error instead of killing the
  // process. Only the soft limit was lowered, so the old one can be put back.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  testing::internal::CaptureStderr();
  const int code = dktest::ExitCodeOf(Run);
  report = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previous);
  return code;
}

}  // namespace caltest
