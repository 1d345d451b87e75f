// Imported events as the calendar shows them: an N under each day.
#include <string>

#include "calendar_fixture.h"
#include "exchange/ical.h"
#include "ui/event.h"

namespace {

using caltest::DayCell;
using caltest::NoteBytes;
using caltest::ShowsNoteMark;

class ImportedDays : public caltest::CalendarTest {};

// An event on a day that has notes must go into the first of them, where the calendar looks; a day
// without one, the 21st, gets a new note.
TEST_F(ImportedDays, ShowTheirMarkAndTheTextUnderTheFirstNoteOfTheDay) {
  StartOn(1994, 3, 9);
  // Two notes of the 10th: the calendar views and updates the first.
  dir.Write("HAPPOINT.DAT", NoteBytes("3/10/94", {{1, 'a'}}) + NoteBytes("3/10/94", {{1, 'b'}}) + NoteBytes(""));
  const std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\n"
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:19940101T000000Z\r\nDTSTART;VALUE=DATE:19940310\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:19940101T000000Z\r\nDTSTART;VALUE=DATE:19940321\r\nSUMMARY:Spring\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  ASSERT_EQ(exchange::ImportCalendar(ics, {}).changes.size(), 2u);
  const std::string file = dir.Read("HAPPOINT.DAT");
  // Body cells count from 1 in lines of 49, so this is the second line, below the "a" already on
  // the first.
  EXPECT_EQ(file.substr(caltest::kNoteBody + 1 + 49, 7), "Dentist");
  // The second note of the same day must stay byte for byte.
  EXPECT_EQ(caltest::RecordOf(file, caltest::kNote, 1), NoteBytes("3/10/94", {{1, 'b'}}));
  // The Esc is queued before Run so that the calendar ends after drawing the month.
  dktest::Key(27);
  Run();
  for (const int day : {10, 21}) EXPECT_TRUE(ShowsNoteMark(DayCell(1994, 3, day))) << day;
  EXPECT_FALSE(ShowsNoteMark(DayCell(1994, 3, 11)));
}

}  // namespace
