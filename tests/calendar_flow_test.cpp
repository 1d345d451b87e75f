// The calendar as a new user meets it from the main screen.
#include <string>

#include "calendar_fixture.h"
#include "platform/core/clock.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "ui/event.h"

namespace {

using caltest::DayCell;
using caltest::HeadingOf;
using caltest::kNote;
using caltest::RecordOf;
using caltest::ShowsNoteMark;
using caltest::TextAt;

class CalendarFlow : public caltest::CalendarTest {
 protected:
  static int Start() { return dktest::ExitCodeOf([] { shell::RunDkward(); }); }
};

TEST_F(CalendarFlow, ANoteAddedOnAnotherDayIsThereAndTheDateStaysToday) {
  dktest::Key('c');
  dktest::Ext(ui::kScanPgDn);
  dktest::Ext(ui::kScanRight);  // 10 April 1994
  dktest::Type("aDentist at 3");
  dktest::Key(27);
  dktest::Type("u!");  // update it
  dktest::Key(27);
  dktest::Key(27);  // back on the main screen
  plat::headless::SetDryLimit(0);
  Start();
  const std::string file = dir.Read("HAPPOINT.dat");  // as the data-file creator spells it
  ASSERT_EQ(file.size(), 2u * kNote);
  EXPECT_EQ(HeadingOf(RecordOf(file, kNote, 1)), "4/10/94");
  EXPECT_EQ(RecordOf(file, kNote, 1).substr(82, 14), "!Dentist at 3" + std::string(1, '\0'));
  const plat::DosDate now = plat::GetDate();
  EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day, 19940309);
  EXPECT_TRUE(TextAt(250, 2, " [MAIN SCREEN]", 0));
  EXPECT_TRUE(TextAt(135, 2, "MAR", 0));
  EXPECT_TRUE(TextAt(165, 2, "9", 0));
}

TEST_F(CalendarFlow, ANoteForTodayOpensTheCalendarAtTheNextStart) {
  dir.Write("HAPPOINT.DAT", caltest::NoteBytes("") + caltest::NoteBytes("3/9/94", {{1, 'T'}}));
  plat::headless::SetDryLimit(0);  // stop in the calendar, at its first wait
  Start();
  EXPECT_TRUE(TextAt(235, 2, "[APPOINTMENT CALENDAR]", 0));
  EXPECT_TRUE(ShowsNoteMark(DayCell(1994, 3, 9)));
  EXPECT_TRUE(caltest::Framed(DayCell(1994, 3, 9)));
  EXPECT_EQ(plat::headless::Tones().size(), 3u);
}

}  // namespace
