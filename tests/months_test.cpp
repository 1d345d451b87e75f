// The year view on the text screen: the twelve months, the marked days, the
// moves by month and year and the large month with N and P.
#include <gtest/gtest.h>

#include <string>

#include "companions_fixture.h"
#include "exchange_fixtures.h"

namespace {

using dktest::CompanionTest;

class Months : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    dir.Write("HAPPOINT.DAT", dktest::NoteBytes("3/10/94") + dktest::NoteBytes("") + dktest::NoteBytes("3/12/94"));
    dir.Write("HDAILY.DAT", dktest::DailyBytes("XXX") + dktest::DailyBytes("3/12/94") + dktest::DailyBytes("4/1/95"));
  }
  // The cell of day `d` of month `m` in the year of the screen, whose
  // January 1 falls on weekday `jan1`.
  static std::string Cell(const Screen& s, int m, int firstWeekday, int d, int& attr) {
    const int cell = firstWeekday + d - 1, row = 2 + (m - 1) / 4 * 7 + 1 + cell / 7,
              col = (m - 1) % 4 * 20 + cell % 7 * 3;
    attr = s.cells[static_cast<std::size_t>(row * 80 + col + 1)].attr;
    return s.Row(row).substr(static_cast<std::size_t>(col), 2);
  }
};

TEST_F(Months, TheYearMarksNotesPlannersAndTheGivenDay) {
  Wait("PGUP/PGDN");
  Snap();
  Scan(77);  // Right: April
  Scan(81);  // PgDn: April 1995
  Wait("YEAR 1995");
  Snap();
  Esc();
  Run("months.exe");
  const Screen y94 = Shot(0);
  EXPECT_TRUE(y94.Shows("[YEAR 1994]"));
  EXPECT_EQ(y94.AttrOf("MARCH"), 0x70);  // the chosen month
  int attr = 0;
  // March 1994 begins on a Tuesday.
  EXPECT_EQ(Cell(y94, 3, 2, 9, attr), " 9");
  EXPECT_EQ(attr, 0x4F);  // the calendar's day
  EXPECT_EQ(Cell(y94, 3, 2, 10, attr), "10");
  EXPECT_EQ(attr & 0x0F, 0x0E);  // a note
  EXPECT_EQ(Cell(y94, 3, 2, 12, attr), "12");
  EXPECT_EQ(attr & 0x0F, 0x0D);  // a note and a planner
  EXPECT_EQ(Cell(y94, 3, 2, 11, attr), "11");
  EXPECT_EQ(attr & 0x0F, 0x0F);  // nothing
  const Screen y95 = Shot(1);
  EXPECT_EQ(y95.AttrOf("APRIL"), 0x70);
  // April 1995 begins on a Saturday.
  EXPECT_EQ(Cell(y95, 4, 6, 1, attr), " 1");
  EXPECT_EQ(attr & 0x0F, 0x0B);  // a planner
}

TEST_F(Months, TheLargeMonthShowsNAndPUnderItsDays) {
  Wait("PGUP/PGDN");
  Type("\r");
  Wait("BACK TO THE YEAR");
  Snap();
  Type(" ");
  Wait("PGUP/PGDN");
  Esc();
  Run("months.exe");
  const Screen s = Shot(0);
  // Tuesday the 1st is in the first week row; the 10th and 12th in the second.
  const int week2 = 3 + 3;
  EXPECT_TRUE(s.Shows("[MARCH 1994]"));
  EXPECT_EQ(s.Row(week2).substr(45, 2), "10");  // Thursday
  EXPECT_EQ(s.Row(week2 + 1).substr(45, 3), "N  ");
  EXPECT_EQ(s.Row(week2 + 1).substr(65, 3), "N P");  // Saturday the 12th
  EXPECT_EQ(s.Row(week2 + 1).substr(55, 3), "   ");
}

TEST_F(Months, MissingAndCutFilesShowAPlainYear) {
  dir.Write("HAPPOINT.DAT", std::string(900, 'x'));
  std::remove((dir.path() + "/HDAILY.DAT").c_str());
  Wait("PGUP/PGDN");
  Snap();
  Esc();
  Run("months.exe");
  EXPECT_TRUE(Shot(0).Shows("[YEAR 1994]"));
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), std::string(900, 'x'));
  EXPECT_FALSE(dir.Exists("HDAILY.DAT"));
}

}  // namespace
