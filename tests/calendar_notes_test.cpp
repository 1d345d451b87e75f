// The calendar's note commands, what they keep in HAPPOINT.DAT, and the date
// the program is left with.
#include <string>

#include "calendar/calendar.h"
#include "calendar_fixture.h"
#include "envguard.h"
#include "platform/core/clock.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "ui/event.h"

namespace {

using caltest::DayCell;
using caltest::HeadingOf;
using caltest::kNote;
using caltest::kNoteBody;
using caltest::NoteBytes;
using caltest::RecordOf;
using caltest::ShowsNoteMark;
using caltest::TextAt;

// The tests queue all keys and clicks first and then call Run(), which plays them against the
// calendar opened on 9 March 1994; the file is read back only after that. Records are counted from
// 0.
class DayNotes : public caltest::CalendarTest {
 protected:
  std::string Note(int n) const { return RecordOf(dir.Read("HAPPOINT.DAT"), kNote, n); }
  std::size_t Records() const { return dir.Read("HAPPOINT.DAT").size() / kNote; }
};

// Body cells from 1 on hold the text, the rest zero.
void ExpectBody(const std::string& record, const std::string& text) {
  // Takes one record, not the whole file, since the body is read to the end of the string. Cell 0
  // is left out here and must be zero on its own.
  const std::string body = record.substr(kNoteBody + 1);
  EXPECT_EQ(body.substr(0, text.size()), text);
  // The search starts just past the text, so stale characters from a longer earlier note would be
  // found. With an empty text it starts at 0 and the whole body must be zero.
  EXPECT_EQ(body.find_first_not_of('\0', text.size()), std::string::npos);
  EXPECT_EQ(record[kNoteBody], '\0');
}

TEST_F(DayNotes, AddTakesTheHighestFreeRecordThenAppends) {
  // Both records have an empty heading and so are free. The first note goes to record 1, the
  // second to record 0, and the third finds none free and makes the file three records long.
  dir.Write("HAPPOINT.DAT", NoteBytes("") + NoteBytes(""));  // as the data-file creator makes it
  // The first letter is the Add command and the rest is typed into the editor. Esc closes the
  // editor; the extra Esc after the last note leaves the calendar.
  dktest::Type("aone");
  dktest::Key(27);
  dktest::Ext(ui::kScanRight);
  dktest::Type("atwo");
  dktest::Key(27);
  dktest::Ext(ui::kScanRight);
  dktest::Type("A");  // an empty note is a note all the same
  dktest::Key(27);
  dktest::Key(27);
  Run();
  ASSERT_EQ(Records(), 3u);
  EXPECT_EQ(HeadingOf(Note(1)), "3/9/94");
  ExpectBody(Note(1), "one");
  EXPECT_EQ(HeadingOf(Note(0)), "3/10/94");
  ExpectBody(Note(0), "two");
  EXPECT_EQ(HeadingOf(Note(2)), "3/11/94");
  ExpectBody(Note(2), "");
  for (const int day : {9, 10, 11}) EXPECT_TRUE(ShowsNoteMark(DayCell(1994, 3, day))) << day;
  EXPECT_FALSE(ShowsNoteMark(DayCell(1994, 3, 12)));
}

TEST_F(DayNotes, AddOnADayWithANoteUpdatesIt) {
  dir.Write("HAPPOINT.DAT", NoteBytes("") + NoteBytes("3/9/94", {{1, 'x'}, {1200, 'K'}}));
  dktest::Type("aAB");  // the editor starts at the first cell, inserting
  dktest::Key(27);
  dktest::Key(27);
  Run();
  ASSERT_EQ(Records(), 2u);
  EXPECT_EQ(Note(0), NoteBytes(""));
  // The x moves from cell 1 to cell 3 to make room for two letters, but K stays in cell 1200, so
  // typing must not shift the whole body.
  EXPECT_EQ(Note(1), NoteBytes("3/9/94", {{1, 'A'}, {2, 'B'}, {3, 'x'}, {1200, 'K'}}));
}

TEST_F(DayNotes, UpdateWritesTheFirstNoteOfTheDayBack) {
  // Record 0 starts with the date but has more text in its heading, so it is not the day's note.
  // That makes record 2 the first match, and record 3, with the same heading, must stay as it is.
  const std::string others = NoteBytes("3/9/94 call", {{1, 'c'}}) + NoteBytes("3/10/94", {{1, 't'}});
  dir.Write("HAPPOINT.DAT", others + NoteBytes("3/9/94", {{1, 'n'}}) + NoteBytes("3/9/94", {{1, 'm'}}));
  dktest::Type("uZ");
  dktest::Key(27);
  dktest::Ext(ui::kScanRight);
  dktest::Ext(ui::kScanRight);
  dktest::Type("u");  // no note on 11 March: nothing written
  dktest::Key(27);
  Run();
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), others + NoteBytes("3/9/94", {{1, 'Z'}, {2, 'n'}}) +
                                          NoteBytes("3/9/94", {{1, 'm'}}));
}

TEST_F(DayNotes, TheViewShowsTheNoteAndTakesOneMoreEvent) {
  // A row holds 49 cells, so cell 50 opens row 2. Cell 735 is 15 * 49, the end of row 15, at y =
  // 108 + 14 * 12 = 276; cell 736 would open a row at y = 288.
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'H'}, {2, 'I'}, {50, 'R'}, {735, 'E'}, {736, 'F'}}));
  dktest::Key(13);
  // Nothing is queued after Enter, so the run ends with the view still on the screen, and the
  // pixels below are those of the view.
  plat::headless::SetDryLimit(0);
  dktest::ExitCodeOf(Run);
  EXPECT_TRUE(TextAt(90, 108, "H", 0));  // one character every 9 pixels
  EXPECT_TRUE(TextAt(99, 108, "I", 0));
  EXPECT_TRUE(TextAt(90, 120, "R", 0));            // cell 50 starts the second row
  EXPECT_TRUE(TextAt(90 + 9 * 48, 276, "E", 0));   // cell 735, the last one shown
  EXPECT_FALSE(dktest::AnyPixel(63, 288, 567, 299, 0));  // nothing of cell 736
  EXPECT_TRUE(TextAt(493, 72, "pdate ?", 0));  // the first letter is red
  EXPECT_TRUE(TextAt(93, 72, "rint", 0));
}

TEST_F(DayNotes, AfterTheViewUpdateRunsAndPrintOnlyChecksThePrinter) {
  // Must be a named variable: a temporary would be gone before Run() starts.
  const dktest::PrinterNotReady noPrinter;
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'n'}}));
  dktest::Key(13);
  dktest::Type("uQ");  // u after the view: Update
  dktest::Key(27);
  dktest::Key(13);
  dktest::Key('p');  // Print: the printer box, which takes the next key
  // If the printer box did not take the d, it would start a delete and the y would confirm it; the
  // note would then be empty in the file check below.
  dktest::Type("dy");  // so d asks nothing, and y is the Year key
  dktest::Key(27);
  EXPECT_EQ(dktest::ExitCodeOf(Run), -1);
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), NoteBytes("3/9/94", {{1, 'Q'}, {2, 'n'}}));
  EXPECT_EQ(plat::headless::Pending(), 0u);
}

TEST_F(DayNotes, DeleteEmptiesEveryRecordOfTheDayOnYes) {
  // Only records 0 and 2 carry exactly the day. Record 1 has a longer heading and record 3 is
  // another day. The z in cell 1500 shows whether a body is cleared to its far end and not just
  // where the text began.
  const std::string before = NoteBytes("3/9/94", {{1, 'a'}}) + NoteBytes("3/9/94 x", {{1, 'b'}}) +
                             NoteBytes("3/9/94", {{1, 'c'}, {1500, 'z'}}) + NoteBytes("3/10/94", {{1, 'd'}});
  struct Case {
    const char* name;
    bool yes;
    void (*answer)();
  } cases[] = {
      {"n", false, [] { dktest::Key('n'); }},
      {"a click", false, [] { dktest::Click(300, 120); }},
      {"Y", true, [] { dktest::Key('Y'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each answer, so that no case depends on what the one before it left in the
    // file.
    dir.Write("HAPPOINT.DAT", before);
    dktest::Key('d');
    c.answer();
    dktest::Key(27);
    Run();
    const std::string after = dir.Read("HAPPOINT.DAT");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(ShowsNoteMark(DayCell(1994, 3, 9)), !c.yes);
    if (!c.yes) {
      EXPECT_EQ(after, before);
      continue;
    }
    for (const int r : {0, 2}) {
      EXPECT_EQ(RecordOf(after, kNote, r)[0], '\0') << r;  // empty heading: a free record
      ExpectBody(RecordOf(after, kNote, r), "");
    }
    EXPECT_EQ(RecordOf(after, kNote, 1), RecordOf(before, kNote, 1));
    EXPECT_EQ(RecordOf(after, kNote, 3), RecordOf(before, kNote, 3));
    EXPECT_TRUE(ShowsNoteMark(DayCell(1994, 3, 10)));
  }
}

TEST_F(DayNotes, DeleteLeavesARecordThatNoLongerCarriesTheDay) {
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'a'}}) + NoteBytes("3/9/94", {{1, 'b'}}));
  // The key lists must be loaded before the file is changed, so that they still name record 0 as a
  // note of 9 March.
  calendar::LoadNoteKeys();
  // Changed behind the key lists, as a program run from the calendar may.
  const std::string changed = NoteBytes("3/12/94", {{1, 'c'}}) + NoteBytes("3/9/94", {{1, 'b'}});
  dir.Write("HAPPOINT.DAT", changed);
  dktest::Type("dy");
  dktest::Key(27);
  calendar::RunCalendar();
  // Delete has to look at the heading in the file before it empties a record: record 0 now says
  // 3/12/94 and is kept, while record 1 still says 3/9/94 and is freed.
  EXPECT_EQ(RecordOf(dir.Read("HAPPOINT.DAT"), kNote, 0), RecordOf(changed, kNote, 0));
  EXPECT_EQ(RecordOf(dir.Read("HAPPOINT.DAT"), kNote, 1)[0], '\0');
}

TEST_F(DayNotes, TheFreedRecordIsTakenAgain) {
  dir.Write("HAPPOINT.DAT", NoteBytes("3/8/94") + NoteBytes("3/9/94", {{1, 'a'}}) + NoteBytes("3/10/94"));
  dktest::Type("dy");
  dktest::Ext(ui::kScanLeft);
  dktest::Ext(ui::kScanLeft);
  // Two steps left of 9 March is 7 March. The count of three below shows that the freed record was
  // used and nothing was appended.
  dktest::Type("anew");  // 7 March: record 1 is the only free one
  dktest::Key(27);
  dktest::Key(27);
  Run();
  ASSERT_EQ(Records(), 3u);
  EXPECT_EQ(HeadingOf(Note(1)), "3/7/94");
  ExpectBody(Note(1), "new");
}

TEST_F(DayNotes, AFailedAppendEndsInTheRuntimeErrorAndChangesNoRecord) {
  const std::string before = NoteBytes("3/8/94", {{1, 'a'}}) + NoteBytes("3/10/94", {{1, 'b'}});
  dir.Write("HAPPOINT.DAT", before);
  dktest::Type("anote");
  dktest::Key(27);
  std::string report;
  // Neither record is free, so the note needs a third one. The limit equals the present size,
  // which makes that write fail, and the program ends there without needing a second Esc.
  const int code = RunWithFileLimit(before.size(), report);  // the file cannot grow
  EXPECT_EQ(code, 101);
  EXPECT_EQ(dktest::WithoutRescueLine(report), "Runtime error 101 at WriteNote.\n");
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), before);
}

TEST_F(DayNotes, LeavingPutsTheRealDateBack) {
  struct Case {
    const char* name;
    bool midnight;
  } cases[] = {{"same day", false}, {"a midnight passed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::Reset();
    dktest::Ext(ui::kScanPgDn);
    dktest::Ext(ui::kScanEnd);
    dktest::Ext(ui::kScanRight);
    // With the host already on 10 March, putting back the date the calendar started with would
    // give 19940309 and fail; the date has to come from the host when the calendar is left.
    if (c.midnight) plat::headless::PushHostDate(1994, 3, 10);
    dktest::Click(20, 5);  // the ESC corner
    Run();
    const plat::DosDate now = plat::GetDate();
    EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day, c.midnight ? 19940310 : 19940309);
    EXPECT_EQ(plat::DateOffsetDays(), 0);
    EXPECT_EQ(plat::headless::Pending(), 0u);
  }
}

}  // namespace
