// Cut and paste of note bodies between days, the planner keys and the year
// view of the calendar.
#include <sys/stat.h>

#include <string>

#include "calendar/calendar.h"
#include "calendar_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "ui/event.h"

namespace {

using caltest::DailyBytes;
using caltest::DayCell;
using caltest::HeadingOf;
using caltest::kDaily;
using caltest::kNote;
using caltest::NoteBytes;
using caltest::RecordOf;
using caltest::ShowsNoteMark;
using caltest::ShowsPlannerMark;
using caltest::TextAt;

class Links : public caltest::CalendarTest {
 protected:
  std::string Notes() const { return dir.Read("HAPPOINT.DAT"); }
  std::string Daily() const { return dir.Read("HDAILY.DAT"); }
};

void Right(int times = 1) {
  for (int i = 0; i < times; ++i) dktest::Ext(ui::kScanRight);
}

// Cutting copies: the 9th keeps its note. Pasting replaces the whole body, including cells 0 and
// 1500, the first and the last, so the y in cell 3 of the 12th must vanish while its heading
// stays.
TEST_F(Links, PasteGivesAnotherDayTheCutBody) {
  const std::string nine = NoteBytes("3/9/94", {{0, 'q'}, {1, 'A'}, {2, 'B'}, {1500, 'Z'}});
  dir.Write("HAPPOINT.DAT", nine + NoteBytes("3/12/94", {{1, 'x'}, {3, 'y'}}));
  dktest::Key('c');
  Right(3);
  dktest::Type("py");
  dktest::Key(27);
  Run();
  EXPECT_EQ(Notes(), nine + NoteBytes("3/12/94", {{0, 'q'}, {1, 'A'}, {2, 'B'}, {1500, 'Z'}}));
}

TEST_F(Links, PasteWritesNothingUntilANoteWasCut) {
  const std::string file = NoteBytes("3/9/94", {{1, 'k'}}) + NoteBytes("3/20/94", {{1, 'm'}});
  // The scan runs all the same: the day's first note (or the file's last
  // record, when the day has none) is the current note record afterwards.
  struct Case {
    const char* name;
    // Byte 1 stands for the Right key and byte 2 for Left; other bytes are typed as they are. The
    // literals are split so that a following c is not read as part of the hex escape.
    const char* keys;
    const char* current;
  } cases[] = {
      {"nothing cut", "py", "3/9/94"},
      {"a cut on a day without a note", "\x01" "c" "\x02" "py", "3/9/94"},
      {"paste on a day without a note", "c" "\x01" "py", "3/20/94"},
  };
  // The order of the cases matters: the clipboard and the date are not reset between them. Only
  // the last case fills the clipboard, and the second returns to 9 March, where the third must
  // start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("HAPPOINT.DAT", file);
    for (const char* k = c.keys; *k != '\0'; ++k) {
      if (*k == '\x01') dktest::Ext(ui::kScanRight);
      else if (*k == '\x02') dktest::Ext(ui::kScanLeft);
      else dktest::Key(static_cast<std::uint8_t>(*k));
    }
    dktest::Key(27);
    Run();
    EXPECT_EQ(Notes(), file);
    EXPECT_FALSE(ShowsNoteMark(DayCell(1994, 3, 10)));
    EXPECT_EQ(notes::Heading(notes::noteRecord), c.current);
  }
}

// What counts is that a note was cut, not that its body holds anything: the paste must clear the w
// on the 10th.
TEST_F(Links, AnEmptyNoteCutCountsAsACut) {
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/94") + NoteBytes("3/10/94", {{1, 'w'}}));
  dktest::Key('c');
  Right();
  dktest::Type("py");
  dktest::Key(27);
  Run();
  EXPECT_EQ(Notes(), NoteBytes("3/9/94") + NoteBytes("3/10/94"));
}

TEST_F(Links, CuttingWaitsOnItsMessageAlsoOnADayWithoutANote) {
  for (const bool note : {false, true}) {
    SCOPED_TRACE(note);
    plat::headless::Reset();
    dir.Write("HAPPOINT.DAT", note ? NoteBytes("3/9/94") : NoteBytes(""));
    dktest::Key('c');
    dktest::Key(27);
    const std::int64_t before = plat::MonotonicMs();
    Run();
    EXPECT_GE(plat::MonotonicMs() - before, 600);
  }
}

TEST_F(Links, OtherAnswersToPasteGoOnToTheCommandTable) {
  const std::string file = NoteBytes("3/9/94", {{1, 'k'}});
  dir.Write("HAPPOINT.DAT", file);
  dktest::Type("pd");  // d: the delete question
  dktest::Key('n');
  dktest::Type("pn");  // n: nothing more
  dktest::Key('p');
  dktest::Key(27);  // Esc: leaves the calendar
  dktest::Key('k');
  Run();
  EXPECT_EQ(Notes(), file);
  // The Esc answers the paste question and also leaves the calendar, so the k behind it is still
  // unread.
  EXPECT_EQ(plat::headless::Pending(), 1u);
  dktest::Type("pdy");
  Run();
  EXPECT_EQ(RecordOf(Notes(), kNote, 0)[0], '\0');
}

// The second Run loads the key lists again but leaves the clipboard alone. The date also stays on
// the 9th between the runs, so one Right reaches the 10th.
TEST_F(Links, TheClipboardOutlivesTheCalendar) {
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'c'}}) + NoteBytes("3/10/94"));
  dktest::Key('c');
  dktest::Key(27);
  Run();
  Right();
  dktest::Type("py");
  dktest::Key(27);
  Run();
  EXPECT_EQ(RecordOf(Notes(), kNote, 1), NoteBytes("3/10/94", {{1, 'c'}}));
}

// The 9th and 10th take over the two XXX records and the 11th is appended. The loop ends on the
// 12th, so two Lefts lead back to the 10th.
TEST_F(Links, AltAMakesTheDaysPlannerInTheFreeRecordsThenAtTheEnd) {
  dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes("XXX"));
  for (int day = 0; day < 3; ++day) {
    dktest::Ext(ui::kScanAltA);
    dktest::Key(27);  // leaves the planner
    Right();
  }
  dktest::Ext(ui::kScanLeft);
  dktest::Ext(ui::kScanLeft);
  dktest::Ext(ui::kScanAltA);  // 10 March has its planner: no new record
  dktest::Key(27);
  dktest::Key(27);
  Run();
  const std::string file = Daily();
  ASSERT_EQ(file.size(), 3u * kDaily);
  EXPECT_EQ(RecordOf(file, kDaily, 0), DailyBytes("3/9/94"));
  EXPECT_EQ(RecordOf(file, kDaily, 1), DailyBytes("3/10/94"));
  EXPECT_EQ(RecordOf(file, kDaily, 2), DailyBytes("3/11/94"));
  // Run loaded the key lists before these planners existed, so the marks show that adding a
  // planner also updates the list.
  for (const int day : {9, 10, 11}) EXPECT_TRUE(ShowsPlannerMark(DayCell(1994, 3, day))) << day;
  EXPECT_FALSE(ShowsPlannerMark(DayCell(1994, 3, 12)));
}

// A blank heading does not make a record free, so the planner must be appended. The file limit
// equals the two records already there, 2916 bytes, so that write fails and the file keeps its
// content.
TEST_F(Links, APlannerThatCannotBeAddedEndsInTheRuntimeError) {
  const std::string before = DailyBytes("3/8/94") + DailyBytes(" ");
  dir.Write("HDAILY.DAT", before);
  dktest::Ext(ui::kScanAltA);
  std::string report;
  EXPECT_EQ(RunWithFileLimit(before.size(), report), 101);
  EXPECT_EQ(report, "Runtime error 101 at WriteDaily.\n");
  EXPECT_EQ(Daily(), before);
}

TEST_F(Links, AltAOpensThePlannerOnItsRecordAndSpaceOnlyWhenThereIsOne) {
  dir.Write("HDAILY.DAT", DailyBytes("3/8/94", {{0, "other"}}) + DailyBytes("3/9/94", {{1, "Dentist"}}));
  struct Case {
    const char* name;
    std::uint8_t key, scan;
  } cases[] = {{"Alt+A", 0, ui::kScanAltA}, {"Space", ' ', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::Reset();
    dktest::Key(c.key, c.scan);
    plat::headless::SetDryLimit(0);  // stop in the planner
    dktest::ExitCodeOf(Run);
    EXPECT_TRUE(TextAt(250, 2, "  [DAILY PLANNER]", 0));
    EXPECT_TRUE(TextAt(104, 70, "Dentist", 0));  // hour row 1 of the day's record
  }
  // Space on a day without a planner only redraws: the Esc then leaves the
  // calendar, not a planner.
  plat::headless::Reset();
  Right();
  dktest::Key(' ');
  dktest::Key(27);
  // If Space had opened a planner, the Esc would only close that, and the calendar would go on to
  // read this k.
  dktest::Key('k');
  Run();
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(Daily().size(), 2u * kDaily);
}

TEST_F(Links, AltDEmptiesTheDaysPlannersForGood) {
  const std::string before = DailyBytes("3/9/94", {{3, "a"}}) + DailyBytes("3/10/94") + DailyBytes("3/9/94");
  // Each pass rewrites the file. The deletion comes last because the part after the loop needs the
  // emptied records on disk.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    dir.Write("HDAILY.DAT", before);
    dktest::Ext(ui::kScanAltD);
    dktest::Key(yes ? 'y' : 'n');
    dktest::Key(27);
    Run();
    const std::string after = Daily();
    EXPECT_EQ(ShowsPlannerMark(DayCell(1994, 3, 9)), !yes);
    if (!yes) {
      EXPECT_EQ(after, before);
      continue;
    }
    for (const int r : {0, 2}) {
      EXPECT_EQ(HeadingOf(RecordOf(after, kDaily, r)), " ") << r;
      for (int row = 0; row < 17; ++row) EXPECT_EQ(RecordOf(after, kDaily, r)[81 + 81 * row], '\0') << row;
    }
    EXPECT_EQ(RecordOf(after, kDaily, 1), DailyBytes("3/10/94"));
  }
  // A deleted planner is never free again: the next one is added at the end.
  dktest::Ext(ui::kScanAltA);
  dktest::Key(27);
  dktest::Key(27);
  Run();
  EXPECT_EQ(Daily().size(), 4u * kDaily);
  EXPECT_EQ(RecordOf(Daily(), kDaily, 3), DailyBytes("3/9/94"));
}

TEST_F(Links, AltDLeavesAPlannerThatNoLongerCarriesTheDay) {
  dir.Write("HDAILY.DAT", DailyBytes("3/9/94") + DailyBytes("3/9/94"));
  calendar::LoadNoteKeys();
  calendar::LoadPlannerKeys();
  const std::string changed = DailyBytes("3/20/94", {{0, "kept"}}) + DailyBytes("3/9/94");
  dir.Write("HDAILY.DAT", changed);
  dktest::Ext(ui::kScanAltD);
  dktest::Key('y');
  dktest::Key(27);
  // Calls RunCalendar directly, because Run would load the lists again from the changed file. The
  // older list still names record 0 for the 9th; the heading now in the file decides, so that
  // record is kept and record 1 is emptied.
  calendar::RunCalendar();
  EXPECT_EQ(RecordOf(Daily(), kDaily, 0), RecordOf(changed, kDaily, 0));
  EXPECT_EQ(HeadingOf(RecordOf(Daily(), kDaily, 1)), " ");
}

TEST_F(Links, YearStartsTheYearProgramOnTheCalendarsDay) {
  // A shell script named months.exe logs the date it gets in DKWARD_DATE and its arguments; the
  // empty brackets in the log show that there are none. The directory is filled in here, the two
  // variables only when the script runs.
  dir.Write("months.exe", "#!/bin/sh\necho \"$DKWARD_DATE [$*]\" >> \"" + dir.path() + "/run.log\"\n");
  chmod((dir.path() + "/months.exe").c_str(), 0755);
  Right(3);
  dktest::Key('y');
  dktest::Click(460, 25);  // the Year button
  dktest::Ext(ui::kScanLeft);
  plat::headless::SetDryLimit(0);
  dktest::ExitCodeOf(Run);
  EXPECT_EQ(dir.Read("run.log"), "1994-03-12 []\n1994-03-12 []\n");
  EXPECT_TRUE(plat::screen.graphicsOn);
  EXPECT_TRUE(TextAt(235, 2, "[APPOINTMENT CALENDAR]", 0));
}

}  // namespace
