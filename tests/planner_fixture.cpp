/*
 * Builds HDAILY.DAT records as byte strings, compares file contents, and recognises text on the
 * screen by checking pixels against the font. The planner keeps its state in globals, so the
 * fixture resets them on top of the application's setup and closes the daily file before the
 * application's teardown.
 */
#include "planner_fixture.h"

#include "planner/planner.h"
#include "platform/core/surface.h"
#include "platform/host/files.h"

namespace dktest {

std::string DailyBytes(const std::string& heading, const std::vector<std::pair<int, std::string>>& rows) {
  std::string r(planner::kDailyRecordSize, '\0');
  // Each text has a length byte followed by its characters, 81 bytes in all, so row 2 starts at 81
  // * 3 = 243. Texts must stay within 80 characters, or they run into the next row's length byte.
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  for (const auto& [row, text] : rows) {
    r[RowAt(row)] = static_cast<char>(text.size());
    r.replace(RowAt(row) + 1, text.size(), text);
  }
  return r;
}

testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return testing::AssertionSuccess();
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size()
                                     << ", first difference at byte " << i << " (record "
                                     << i / planner::kDailyRecordSize << ", offset "
                                     << i % planner::kDailyRecordSize << ")";
}

bool ShowsText(int x, int y, const std::string& text, int ink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = plat::kFont8[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = (glyph[r] & (0x80 >> c)) != 0;
        // Both directions count: a glyph pixel without the ink fails, and so does ink where the
        // glyph has none.
        if ((Pixel(x + 8 * static_cast<int>(i) + c, y + r) == ink) != set) return false;
      }
  }
  return true;
}

void PlannerTest::SetUp() {
  AppTest::SetUp();
  planner::dailyRecord = planner::DailyRecord{};
  planner::dailyCount = 0;
  planner::plannerRecord = 0;
  planner::plannerFound = 0;
  planner::plannerRow = 0;
  planner::todayKey = "3/9/94";  // the headless back end starts on 9 March 1994
  // Reading the status clears it, so an earlier failure is not taken for one of the test's own.
  plat::IoResult();
}

void PlannerTest::TearDown() {
  planner::CloseDailyFile();
  plat::IoResult();
  AppTest::TearDown();
}

}  // namespace dktest
