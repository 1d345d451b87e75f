// iCalendar export and import through the day notes, planner rows and reminders.
#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "envguard.h"
#include "exchange/ical.h"
#include "exchange/ical_write.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/core/exitcode.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "records/noterec.h"

namespace {

using dktest::DailyBytes;
using dktest::NoteBytes;
using dktest::Repeat;

// Values stay in iCalendar text form, so a check on `start` also tells the two kinds apart:
// "20260307" is an all-day event, "20260307T060000" a timed one. An event without a rule leaves
// `rrule` empty.
struct Event {
  std::string start, summary, description, rrule;
};

// UID -> event, read back with the library.
std::map<std::string, Event> Events(const std::string& ics) {
  // Two events with the same UID would fall together in this map, the later one winning. A check
  // on its size therefore also checks that the UIDs are distinct.
  std::map<std::string, Event> out;
  icalcomponent* cal = icalparser_parse_string(ics.c_str());
  for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e != nullptr;
       e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
    Event ev;
    ev.start = icaltime_as_ical_string(icalcomponent_get_dtstart(e));
    // The library returns a null pointer for a property the event lacks, and a std::string must
    // not be built from null. A missing text and an empty one both come out as "".
    ev.summary = icalcomponent_get_summary(e) ? icalcomponent_get_summary(e) : "";
    ev.description = icalcomponent_get_description(e) ? icalcomponent_get_description(e) : "";
    if (icalproperty* r = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY))
    {
      icalrecurrencetype rule = icalproperty_get_rrule(r);
      ev.rrule = icalrecurrencetype_as_string(&rule);
    }
    out[icalcomponent_get_uid(e)] = ev;
  }
  // Frees the events along with the calendar. This can only come after the loop, where each text
  // has been copied into a std::string.
  icalcomponent_free(cal);
  return out;
}

// heading -> body cells of every record with a heading, without the empty
// cells at the end (so that a failure prints only what matters).
std::map<std::string, std::string> Notes(const std::string& file) {
  // Records are keyed by heading, so their places in the file are lost and of two records with one
  // heading the later stays. Tests that care about the place of a record look at the file's bytes
  // instead.
  std::map<std::string, std::string> out;
  // The bound needs a whole record to be left, so a cut-off one at the end of the file is passed
  // over rather than read short.
  for (std::size_t at = 0; at + notes::kNoteRecordSize <= file.size(); at += notes::kNoteRecordSize) {
    // The heading's first byte is its length. The cast keeps a length above 127 from turning
    // negative, and then into a huge count, where char is signed.
    const std::string heading = file.substr(at + 1, static_cast<unsigned char>(file[at]));
    // The body begins after the length byte and the 80 heading cells. Its cell 0 is kept, so row n
    // of a day note starts at 1 + 49 * n in the returned text.
    std::string body = file.substr(at + 81, notes::kBodyCells);
    // For a body of nothing but empty cells the search gives npos, and npos + 1 wraps to 0, so the
    // erase clears the whole string.
    body.erase(body.find_last_not_of('\0') + 1);
    if (!heading.empty()) out[heading] = body;
  }
  return out;
}

// The events go in as they are, so callers must pass complete components with their line ends and
// with iCalendar escapes already made.
std::string Ics(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// Summary and description are inserted without escaping: a line break within them must be written
// as backslash and n, which is "\\n" in C++ source. An empty description leaves the property out
// altogether.
std::string AllDay(const std::string& uid, const std::string& date, const std::string& summary,
                   const std::string& description = "") {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + date +
         "\r\nSUMMARY:" + summary + "\r\n" + (description.empty() ? "" : "DESCRIPTION:" + description + "\r\n") +
         "END:VEVENT\r\n";
}

// The fixture's files hold one case of each kind: free records at both ends of the day notes, a
// day marked by an empty note, a planner with two rows and a free record headed XXX, and reminders
// that are good, unreadable, blank and empty. Record numbers matter, because they are part of the
// expected UIDs.
class IcalTest : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    plat::headless::SetHostDate(2026, 3, 7);
    // The day 3/7/26 is record 1 and 12/31/99 is record 2, which gives "happoint-1-..." and
    // "happoint-2-..." in the UIDs. The first row of 3/7/26 is empty on purpose, so that the
    // summary has to come from a later row.
    dir.Write("HAPPOINT.DAT", NoteBytes("") + NoteBytes("3/7/26", {"", "Lunch with Ann", "at noon"}) +
                                  NoteBytes("12/31/99", {"Party \x01"}) + NoteBytes("2/2/26") + NoteBytes(""));
    // Rows stand for hours from 06:00 on, so row 0, "Early", is 06:00 and row 7, "Afternoon", is
    // 13:00.
    dir.Write("HDAILY.DAT", DailyBytes("3/7/26", {"Early", "", "", "", "", "", "", "Afternoon"}) + DailyBytes("XXX"));
    // Reminder rows are 54 cells wide, not the 49 of a day note, hence the explicit width for
    // "hop".
    dir.Write("HREMIND.DAT", NoteBytes("2/29 - Leap", {"hop"}, 54) + NoteBytes("ab/cd - Bad") +
                                 NoteBytes(std::string(30, ' ')) + Repeat(NoteBytes(""), 13));
  }
};

TEST_F(IcalTest, ExportMapsEachKindWithStableUids) {
  const exchange::ExportResult first = exchange::ExportCalendar({}, 2026);
  const auto events = Events(first.ics);
  // Two day notes, two planner rows and one reminder make five. The empty note of 2/2/26, the
  // empty planner rows and the blank reminders give no event.
  ASSERT_EQ(events.size(), 5u);
  const Event& note = events.at("happoint-1-20260307@deskward");
  EXPECT_EQ(note.start, "20260307");
  EXPECT_EQ(note.summary, "Lunch with Ann");
  // The description carries the whole note, its empty first row included as a leading line break,
  // while the summary is the first row with text. The import needs that break to put each line
  // back on its own row.
  EXPECT_EQ(note.description, "\nLunch with Ann\nat noon");
  // Byte 1 is a smiling face in code page 437, and the export writes it as the UTF-8 of that
  // character, not as a control code.
  EXPECT_EQ(events.at("happoint-2-19991231@deskward").summary, "Party \xe2\x98\xba");
  EXPECT_EQ(events.at("hdaily-0-20260307-0@deskward").start, "20260307T060000");
  EXPECT_EQ(events.at("hdaily-0-20260307-7@deskward").start, "20260307T130000");
  EXPECT_EQ(events.at("hdaily-0-20260307-7@deskward").summary, "Afternoon");
  const Event& leap = events.at("hremind-0-0229@deskward");
  EXPECT_EQ(leap.start, "20280229");  // the first 29 February from this year on
  EXPECT_EQ(leap.summary, "Leap");
  EXPECT_EQ(leap.description, "hop");
  EXPECT_EQ(leap.rrule, "FREQ=YEARLY");
  // Only the reminder with text in its date is reported; the one of 30 spaces counts as empty.
  // Messages count reminders from 1, so slot 1 is "reminder 2", while the UIDs count from 0.
  ASSERT_EQ(first.problems.size(), 1u);
  EXPECT_EQ(first.problems[0], "reminder 2 skipped, its date does not read: ab/cd - Bad");
  // Exports the same files a second time and compares the UIDs alone: they must depend on the
  // records, not on the run.
  std::set<std::string> again;
  for (const auto& e : Events(exchange::ExportCalendar({}, 2026).ics)) again.insert(e.first);
  std::set<std::string> once;
  for (const auto& e : events) once.insert(e.first);
  EXPECT_EQ(again, once);
}

TEST_F(IcalTest, ExportRangeLimitsTheDays) {
  const auto events = Events(exchange::ExportCalendar({20260101, 20261231}, 2026).ics);
  EXPECT_EQ(events.count("happoint-2-19991231@deskward"), 0u);
  EXPECT_EQ(events.count("happoint-1-20260307@deskward"), 1u);
  // The yearly reminder is kept although its first date, 29 February 2028, lies after the end of
  // the range.
  EXPECT_EQ(events.count("hremind-0-0229@deskward"), 1u);
}

TEST_F(IcalTest, TwoDigitYearsOfDayKeysRunFrom1980To2079) {
  const struct {
    const char* key;
    const char* start;
  } cases[] = {{"1/1/80", "19800101"}, {"12/31/99", "19991231"}, {"1/1/00", "20000101"}, {"12/31/79", "20791231"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The file is replaced by a single record, so the UID looked for always has record number 0.
    dir.Write("HAPPOINT.DAT", NoteBytes(c.key, {"x"}));
    const auto events = Events(exchange::ExportCalendar({}, 2026).ics);
    const auto it = events.find(std::string("happoint-0-") + c.start + "@deskward");
    ASSERT_NE(it, events.end());
    EXPECT_EQ(it->second.start, c.start);
  }
}

TEST_F(IcalTest, ExportedNotesImportIntoFreshFilesByteForByte) {
  // With the planner and the reminders emptied, the calendar holds nothing but day notes, and the
  // comparison below concerns one file only.
  dir.Write("HDAILY.DAT", "");
  dir.Write("HREMIND.DAT", "");
  const std::string ics = exchange::ExportCalendar({}, 2026).ics;
  auto before = Notes(dir.Read("HAPPOINT.DAT"));
  before.erase("2/2/26");  // a day marked with an empty note has no text to carry
  dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
  exchange::ImportCalendar(ics, {});
  // The comparison goes by heading, since the import may put a day in another record than it had
  // before.
  EXPECT_EQ(Notes(dir.Read("HAPPOINT.DAT")), before);
}

TEST_F(IcalTest, ExportThenImportChangesNoByteAndFreshFilesGetEachPlaceBack) {
  const std::string ics = exchange::ExportCalendar({}, 2026).ics;
  const std::string notes = dir.Read("HAPPOINT.DAT"), daily = dir.Read("HDAILY.DAT"), remind = dir.Read("HREMIND.DAT");
  const exchange::ImportResult same = exchange::ImportCalendar(ics, {});
  // The message after << is evaluated only when the check fails, so front() is not called on the
  // empty list.
  EXPECT_TRUE(same.changes.empty()) << same.changes.front();
  EXPECT_EQ(same.alreadyThere, 5);
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), notes);
  EXPECT_EQ(dir.Read("HDAILY.DAT"), daily);
  EXPECT_EQ(dir.Read("HREMIND.DAT"), remind);
  // Into empty files: the planner rows back into a planner, the reminder
  // into its slot, nothing of them into the day notes.
  dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
  dir.Write("HDAILY.DAT", DailyBytes("XXX"));
  dir.Write("HREMIND.DAT", Repeat(NoteBytes(""), 15));
  const exchange::ImportResult fresh = exchange::ImportCalendar(ics, {});
  // The order of the list counts too: the planner rows of 3/7/26 follow that day's note and stand
  // before 12/31/99, so it is not an order by date.
  EXPECT_EQ(fresh.changes,
            (std::vector<std::string>{"added to 3/7/26: Lunch with Ann", "added to the planner of 3/7/26 at 06:00: Early",
                                      "added to the planner of 3/7/26 at 13:00: Afternoon",
                                      "added to 12/31/99: Party \xe2\x98\xba", "added to reminder 1: Leap"}));
  auto before = Notes(notes);
  before.erase("2/2/26");  // a day marked with an empty note has no text to carry
  EXPECT_EQ(Notes(dir.Read("HAPPOINT.DAT")), before);
  // The free XXX record must turn into exactly the first planner record of the old file. The old
  // second record carried no rows and so has nothing to bring back.
  EXPECT_EQ(dir.Read("HDAILY.DAT"), daily.substr(0, planner::kDailyRecordSize));
  // Slot 0 alone is compared, because the unreadable reminder in slot 1 was never exported.
  EXPECT_EQ(dir.Read("HREMIND.DAT").substr(0, notes::kNoteRecordSize), remind.substr(0, notes::kNoteRecordSize));
}

TEST_F(IcalTest, ImportAppendsBelowTheNoteAndTwiceChangesNothing) {
  // The first event falls on a day that has a note, the second on a new day. The second also mixes
  // a character that code page 437 has with one that it lacks.
  const std::string ics = Ics(AllDay("a", "20260307", "Dentist", "Bring the card") + AllDay("b", "20260308", "Caf\xc3\xa9 \xe2\x82\xac"));
  const exchange::ImportResult r = exchange::ImportCalendar(ics, {});
  ASSERT_EQ(r.changes.size(), 2u);
  EXPECT_EQ(r.changes[0], "added to 3/7/26: Dentist");
  ASSERT_EQ(r.problems.size(), 1u);
  // The accented e does not count as lost, so the number is 1, and the message quotes the text as
  // it came in, not as it was written.
  EXPECT_EQ(r.problems[0], "1 character(s) with no code page 437 form shown as ? in \"Caf\xc3\xa9 \xe2\x82\xac\" on 3/8/26");
  const std::string file = dir.Read("HAPPOINT.DAT");
  const auto notes = Notes(file);
  const std::string& day = notes.at("3/7/26");
  // The old note fills rows 0 to 2, its first row being empty. The summary goes to row 3 and the
  // description to row 4, with nothing above them moved.
  EXPECT_EQ(day.substr(1 + 49 * 1, 14), "Lunch with Ann");
  EXPECT_EQ(day.substr(1 + 49 * 3, 7), "Dentist");
  EXPECT_EQ(day.substr(1 + 49 * 4, 14), "Bring the card");
  // The new day takes the highest free record, the one at the end.
  EXPECT_EQ(file.size(), 5u * notes::kNoteRecordSize);
  EXPECT_EQ(file.substr(4 * notes::kNoteRecordSize + 1, 6), "3/8/26");
  // The accented e has become the single byte 0x82 and the euro sign a question mark, so cells and
  // characters still match one to one.
  EXPECT_EQ(notes.at("3/8/26").substr(1, 6), "Caf\x82 ?");
  const exchange::ImportResult again = exchange::ImportCalendar(ics, {});
  EXPECT_TRUE(again.changes.empty());
  // Nothing of the event goes in again, so nothing of its characters is told.
  EXPECT_TRUE(again.problems.empty());
  // The second import must recognise the text it wrote itself, even where a character was replaced
  // by a question mark.
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), file);
}

TEST_F(IcalTest, ANewDayTakesTheFreeRecordsThenTheEnd) {
  dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
  // Free records are used from the highest down: the first event takes record 1, the second record
  // 0, and the third, finding none free, is added as record 2.
  exchange::ImportCalendar(Ics(AllDay("a", "20260101", "one") + AllDay("b", "20260102", "two") +
                               AllDay("c", "20260103", "three")), {});
  const std::string file = dir.Read("HAPPOINT.DAT");
  ASSERT_EQ(file.size(), 3u * notes::kNoteRecordSize);
  EXPECT_EQ(file.substr(0 * notes::kNoteRecordSize + 1, 6), "1/2/26");
  EXPECT_EQ(file.substr(1 * notes::kNoteRecordSize + 1, 6), "1/1/26");
  EXPECT_EQ(file.substr(2 * notes::kNoteRecordSize + 1, 6), "1/3/26");
}

TEST_F(IcalTest, TextThatDoesNotFitIsReportedAndNotWritten) {
  std::string tall;
  for (int i = 0; i < 14; ++i) tall += "line " + std::to_string(i) + "\\n";
  const std::string before = dir.Read("HAPPOINT.DAT");
  const exchange::ImportResult r = exchange::ImportCalendar(Ics(AllDay("a", "20260307", "line 0", tall)), {});
  EXPECT_TRUE(r.changes.empty());
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0], "\"line 0\" does not fit the note of 3/7/26 and was not imported");
  // An event goes in whole or not at all: the lines that would still have fitted are not written
  // either.
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), before);
}

TEST_F(IcalTest, DryRunTellsAndWritesNothing) {
  const std::string before = dir.Read("HAPPOINT.DAT");
  // The changes are worked out as in a real import, but worded "would add to" and kept from the
  // file.
  const exchange::ImportResult r = exchange::ImportCalendar(Ics(AllDay("a", "20260309", "Later")), {true});
  ASSERT_EQ(r.changes.size(), 1u);
  EXPECT_EQ(r.changes[0], "would add to 3/9/26: Later");
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), before);
}

TEST_F(IcalTest, ZonedAndUtcTimesArriveInLocalTime) {
  {
    dktest::EnvGuard env;
    env.Set("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ when tzset is called, so the call must come before the
    // import converts any time.
    tzset();
    const std::string ny =
        "BEGIN:VEVENT\r\nUID:n\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=America/New_York:20270114T090000\r\n"
        "SUMMARY:NY morning\r\nEND:VEVENT\r\n";
    const std::string utc =
        "BEGIN:VEVENT\r\nUID:u\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270114T233000Z\r\nSUMMARY:late\r\n"
        "END:VEVENT\r\n";
    // In January New York is six hours behind Berlin, so 09:00 there is 15:00 here. 23:30 UTC is
    // 00:30 on the next day, which moves the event from 1/14 to 1/15; that hour lies before the
    // planner's first row, 06:00.
    const exchange::ImportResult r = exchange::ImportCalendar(Ics(ny + utc), {true});
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_EQ(r.changes[0], "would add to the planner of 1/14/27 at 15:00: NY morning");  // no VTIMEZONE: the zone data's
    EXPECT_EQ(r.changes[1], "would add to 1/15/27: 00:30 late");
  }
  // Stands outside the inner block so that `env` has ended its life before the time zone is read
  // again.
  tzset();
}

TEST_F(IcalTest, TimedLongAndOutOfRangeEvents) {
  const std::string timed =
      "BEGIN:VEVENT\r\nUID:t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260310T143000\r\nSUMMARY:Call\r\nEND:VEVENT\r\n";
  const std::string old = AllDay("o", "19700101", "Too old");
  // The 61 characters are too long for a row of 49 and have to break at the space, which is not
  // carried over to the next row.
  const std::string words = AllDay("w", "20260311", std::string(30, 'a') + " " + std::string(30, 'b'));
  const exchange::ImportResult r = exchange::ImportCalendar(Ics(timed + old + words), {});
  EXPECT_EQ(r.changes.size(), 2u);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0], "an event \"Too old\" was skipped: its date, 1970-01-01, is outside the years 1980-2099");
  const auto notes = Notes(dir.Read("HAPPOINT.DAT"));
  // The free planner record becomes the day's, the time in front of the text.
  EXPECT_EQ(dir.Read("HDAILY.DAT").substr(planner::kDailyRecordSize, 8), std::string("\x07") + "3/10/26");
  // Each planner field takes 81 bytes and the heading is the first, so the row for 14:00, number 8
  // counted from 06:00, starts at 81 * 9. The leading byte is the length of "14:30 Call", 10.
  EXPECT_EQ(dir.Read("HDAILY.DAT").substr(planner::kDailyRecordSize + 81 * 9, 11), std::string("\x0a") + "14:30 Call");
  EXPECT_EQ(notes.at("3/11/26").substr(1, 31), std::string(30, 'a') + '\0');
  // Row 1 begins at cell 50, which is 1 + 49.
  EXPECT_EQ(notes.at("3/11/26").substr(50, 30), std::string(30, 'b'));
  EXPECT_FALSE(exchange::ImportCalendar("not a calendar", {}).readable);

  // A timed event whose description begins with its summary keeps the time
  // before it; a line of 49 columns with a space stays one row; an event that
  // takes the 16th row of a note exactly still fits.
  std::vector<std::string> fifteen;
  for (int i = 1; i <= 15; ++i) fifteen.push_back("row " + std::to_string(i));
  dir.Write("HAPPOINT.DAT", dir.Read("HAPPOINT.DAT") + NoteBytes("3/14/26", fifteen));
  // 24 + 1 + 24 makes exactly 49 columns, the widest text that needs no break.
  const std::string edge = std::string(24, 'c') + " " + std::string(24, 'd');
  const std::string dentist =
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260312T081500\r\nSUMMARY:Dentist\r\n"
      "DESCRIPTION:Dentist\\nbring the card\r\nEND:VEVENT\r\n";
  const exchange::ImportResult more =
      exchange::ImportCalendar(Ics(dentist + AllDay("e", "20260313", edge) + AllDay("s", "20260314", "sixteen")), {});
  EXPECT_EQ(more.changes.size(), 3u);
  EXPECT_TRUE(more.problems.empty()) << more.problems.front();
  const auto after = Notes(dir.Read("HAPPOINT.DAT"));
  EXPECT_EQ(after.at("3/12/26").substr(1, 13), "08:15 Dentist");
  EXPECT_EQ(after.at("3/13/26").substr(1), edge);
  // Row 15 is the last of the 16. Taking everything to the end of the trimmed body also shows that
  // nothing follows the word.
  EXPECT_EQ(after.at("3/14/26").substr(1 + 15 * 49), "sixteen");
}

}  // namespace

// The export writes its events itself; each must be, byte for byte, what the
// iCalendar library writes for the same event (escapes, folds, dates past the
// month's or year's end, hours counted past midnight, every code page 437
// character, long lines of spaces, separators and wide characters).
TEST(IcalWriter, EveryEventIsWhatTheLibraryWrites) {
  // A fixed seed repeats the same events on each run with the same C library, so an event number
  // in a failure can be found again.
  std::srand(1234);
  const auto text = [](int longest) {
    static const char kPicks[] = " ;:,\\\n-ab";
    std::string cp;
    const int length = std::rand() % (longest + 1);
    for (int i = 0; i < length; ++i) {
      const int pick = std::rand() % 4;
      cp.push_back(pick == 0 ? static_cast<char>(1 + std::rand() % 255) : kPicks[std::rand() % 10]);
    }
    std::string utf8;  // line ends stay line ends
    std::string run;
    // The added line end makes the loop flush the last run as well; the extra break it leaves in
    // the result is removed after the loop. "ab\ncd" becomes "ab\ncd\n" and then "ab\ncd" again.
    for (const char c : cp + "\n") {
      if (c != '\n') {
        run.push_back(c);
        continue;
      }
      utf8 += plat::Cp437ToUtf8(run);
      run.clear();
      utf8.push_back('\n');
    }
    utf8.pop_back();
    return utf8;
  };
  // The stamp is made twice from the same moment, once by the export's own function and once as a
  // library time in UTC. The two must agree, or every event would differ at its DTSTAMP.
  const std::string stamp = exchange::IcalStamp(2026, 12, 30, 9, 5, 7);
  icaltimetype stampTime = icaltime_null_time();
  stampTime.year = 2026, stampTime.month = 12, stampTime.day = 30, stampTime.hour = 9, stampTime.minute = 5,
  stampTime.second = 7, stampTime.zone = icaltimezone_get_utc_timezone();
  for (int i = 0; i < 3000; ++i) {
    exchange::IcalEvent e;
    // Up to 79 extra letters push many of the UID lines past the length at which iCalendar folds a
    // line.
    e.uid = "hdaily-" + std::to_string(i) + "-" + std::string(std::rand() % 80, 'u') + "@deskward";
    e.year = 1980 + std::rand() % 120;
    e.month = 1 + std::rand() % 12;
    // A third of the days are drawn from 28 to 31 to reach month ends; a day the month does not
    // have, such as 30 February, falls back to 28.
    e.day = std::rand() % 3 == 0 ? 28 + std::rand() % 4 : 1 + std::rand() % 28;
    if (!plat::IsValidDosDate(e.year, e.month, e.day)) e.day = 28;
    // An hour of -1 means an all-day event. The others run from 0 to 46, so 46 stands for 22:00 on
    // the following day.
    e.hour = std::rand() % 2 ? -1 : std::rand() % 47;
    do e.summary = text(i % 10 == 0 ? 300 : 90);
    while (e.summary.empty());
    e.description = std::rand() % 3 ? text(400) : "";
    e.yearly = std::rand() % 4 == 0;

    std::string ours;
    exchange::AppendIcalEvent(ours, e, stamp);

    // The two null values differ in kind: the first makes the library write a date, the second a
    // date with a time.
    icaltimetype start = e.hour < 0 ? icaltime_null_date() : icaltime_null_time();
    start.year = e.year, start.month = e.month, start.day = e.day, start.hour = e.hour < 0 ? 0 : e.hour;
    // The end is derived from the start before hours past midnight are carried over. An all-day
    // event ends on the next day; a timed one ends an hour later, so hour 24 on 31 December 1999
    // gives 00:00 to 01:00 on 1 January 2000.
    icaltimetype end = start;
    if (e.hour < 0) {
      icaltime_adjust(&end, 1, 0, 0, 0);
    } else {
      start = icaltime_normalize(start);
      end.hour += 1;
      end = icaltime_normalize(end);
    }
    // The library writes properties in the order they are added. As whole texts are compared, this
    // order is part of what the export must match.
    icalcomponent* ev = icalcomponent_new_vevent();
    icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(stampTime));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(start));
    icalcomponent_add_property(ev, icalproperty_new_dtend(end));
    icalcomponent_add_property(ev, icalproperty_new_summary(e.summary.c_str()));
    if (!e.description.empty()) icalcomponent_add_property(ev, icalproperty_new_description(e.description.c_str()));
    if (e.yearly) icalcomponent_add_property(ev, icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY")));
    // The _r form returns a buffer that belongs to the caller and has to be freed. The properties
    // belong to the component and go with it.
    char* theirs = icalcomponent_as_ical_string_r(ev);
    const std::string lib = theirs;
    std::size_t at = 0;
    while (at < ours.size() && at < lib.size() && ours[at] == lib[at]) ++at;
    std::string near;
    // Shows the octets around the first difference as pairs, ours before the library's, with 00
    // where one text has ended. The test for 12 keeps the unsigned subtraction from wrapping near
    // the start.
    for (std::size_t k = at >= 12 ? at - 12 : 0; k < at + 12 && k < std::max(ours.size(), lib.size()); ++k) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%02x/%02x ", k < ours.size() ? static_cast<unsigned char>(ours[k]) : 0,
                    k < lib.size() ? static_cast<unsigned char>(lib[k]) : 0);
      near += hex;
    }
    ASSERT_EQ(ours, lib) << "event " << i << ", first difference at octet " << at << " (ours/library): " << near;
    icalmemory_free_buffer(theirs);
    icalcomponent_free(ev);
  }
}

// The import reads a calendar an item at a time, and events of the plainest
// form without the library; every event, of that form or slightly off it
// (parameters, zones of the calendar's own or the system's, bad dates,
// escapes, folds, control characters, a NUL, repeated or unknown
// properties), must come out as when the library reads the whole text: the
// same events, dates and texts, the same messages.
TEST(IcalReader, EveryEventReadsAsTheLibraryReadsIt) {
  std::srand(4321);
  // An option listed several times is drawn more often: {"", "", "", "Z"} gives a UTC time in
  // about one case of four.
  const auto pick = [](std::initializer_list<const char*> options) {
    return std::string(options.begin()[std::rand() % options.size()]);
  };
  const auto text = [&pick]() {
    std::string t;
    const int n = std::rand() % 12;
    // Pieces are joined blindly, so a lone backslash may end the text or form a new escape with
    // the piece after it.
    for (int i = 0; i < n; ++i)
      t += pick({"a", "Lunch ", "\\,", "\\;", "\\n", "\\N", "\\\\", "\\t", "\\", "\t", "\x01", "\xc3\xa9", "\xe2\x82\xac",
                 ":", ";", ",", " ", "x"});
    return t;
  };
  const auto date = [&pick]() {
    char d[16];
    // Most dates are plain, but some have a year up to 4969, a month 13 or a day from 29 to 31 in
    // a month that may be shorter. The line after may add a ninth character.
    std::snprintf(d, sizeof d, "%04d%02d%02d", std::rand() % 5 == 0 ? 1970 + std::rand() % 3000 : 1980 + std::rand() % 120,
                  std::rand() % 9 == 0 ? 13 : 1 + std::rand() % 12, std::rand() % 7 == 0 ? 29 + std::rand() % 3 : 1 + std::rand() % 28);
    return std::string(d) + (std::rand() % 3 ? "" : pick({"", "x", "0"}));
  };
  const auto time = [&pick, &date]() {
    char t[16];
    std::snprintf(t, sizeof t, "T%02d%02d%02d", std::rand() % 8 == 0 ? 24 : std::rand() % 24,
                  std::rand() % 9 == 0 ? 60 : std::rand() % 60, std::rand() % 9 == 0 ? 60 : std::rand() % 60);
    // The cut to 8 characters drops the stray character that a date may carry, so that the T
    // always follows the day directly.
    return date().substr(0, 8) + t + pick({"", "", "", "Z"});
  };
  const auto event = [&]() {
    std::vector<std::string> lines;
    if (std::rand() % 8) lines.push_back(pick({"UID:", "UID:", "UID;X-A=1:"}) + text() + "@x");
    lines.push_back("DTSTAMP:20261230T090507Z");
    // Three draws in nine give the plain all-day form. The others cover a date without its VALUE
    // parameter, named zones, lower-case names, local or UTC times, and an event with no start at
    // all.
    switch (std::rand() % 9) {
      case 0: lines.push_back("DTSTART:" + date()); break;
      case 1: lines.push_back(pick({"DTSTART;TZID=Europe/Berlin:", "DTSTART;TZID=Custom:"}) + time()); break;
      case 2: lines.push_back("dtstart;value=date:" + date()); break;
      case 3: break;
      case 4: case 5: lines.push_back("DTSTART:" + time()); break;
      default: lines.push_back("DTSTART;VALUE=DATE:" + date()); break;
    }
    if (std::rand() % 2) lines.push_back("DTEND;VALUE=DATE:" + date());
    if (std::rand() % 6) lines.push_back("SUMMARY:" + text());
    if (std::rand() % 3 == 0) lines.push_back("DESCRIPTION:" + text());
    if (std::rand() % 12 == 0) lines.push_back("SUMMARY:" + text());
    if (std::rand() % 10 == 0)
      lines.push_back(std::rand() % 6 == 0 ? "EXDATE;VALUE=DATE:" + date().substr(0, 8)
                                           : pick({"RRULE:FREQ=YEARLY", "RRULE:FREQ=WEEKLY;COUNT=3", "X-FOO:1",
                                                   "LOCATION:here", "no colon"}));
    // Properties may come in any order, so DTEND can precede DTSTART. Half the time the first line
    // keeps its place; skipping it is allowed because the list always holds at least DTSTAMP.
    std::shuffle(lines.begin() + (std::rand() % 2), lines.end(), std::mt19937(static_cast<unsigned>(std::rand())));
    const std::string end = std::rand() % 2 ? "\r\n" : "\n";
    std::string out = "BEGIN:VEVENT" + end;
    for (std::string& l : lines) {
      // Folds a line at a random place, which may be inside a name, an escape or a UTF-8
      // character. At least one character stays on each side, so the fold never makes an empty
      // line.
      if (l.size() > 4 && std::rand() % 6 == 0) l.insert(1 + std::rand() % (l.size() - 1), end + (std::rand() % 2 ? " " : "\t"));
      out += l + end;
    }
    return out + "END:VEVENT" + end;
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::string ics;
    // One text may hold two calendars, and each of them may or may not define the zone "Custom"
    // that its events name.
    for (int c = 1 + std::rand() % 2; c > 0; --c) {
      ics += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
      for (int i = 0; i < 50; ++i) ics += event();
      // The definition comes last, so a reader that takes one item at a time meets events in this
      // zone before it knows the zone's offset of three hours.
      if (std::rand() % 2)  // after the events that name it
        ics += "BEGIN:VTIMEZONE\r\nTZID:Custom\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
               "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
      ics += "END:VCALENDAR\r\n";
    }
    // A NUL ends the text for the library.
    if (round % 10 == 9) ics.insert(static_cast<std::size_t>(std::rand()) % ics.size(), 1, '\0');
    exchange::ImportResult plainResult, libraryResult;
    // The same text is read twice: once in the usual way and once with the library forced for
    // everything, which serves as the reference. Each reading fills a result of its own.
    exchange::ImportOptions libraryOnly;
    libraryOnly.libraryOnly = true;
    const std::vector<exchange::IncomingEvent> plain = exchange::ReadCalendar(ics, {}, plainResult);
    const std::vector<exchange::IncomingEvent> library = exchange::ReadCalendar(ics, libraryOnly, libraryResult);
    EXPECT_EQ(plainResult.events, libraryResult.events);
    EXPECT_EQ(plainResult.problems, libraryResult.problems);
    // Stops the test when the counts differ, since the loop below uses one index for both lists.
    ASSERT_EQ(plain.size(), library.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      const exchange::IncomingEvent& a = plain[i];
      const exchange::IncomingEvent& b = library[i];
      SCOPED_TRACE(testing::Message() << "event " << i << " \"" << b.summary << "\"");
      EXPECT_EQ(a.uid, b.uid);
      EXPECT_EQ(a.summary, b.summary);
      EXPECT_EQ(a.description, b.description);
      // The numbers are compared as one list, so that a failure prints the whole date, time and
      // yearly mark of both readings.
      EXPECT_EQ(std::vector<int>({a.year, a.month, a.day, a.hour, a.minute, a.yearly}),
                std::vector<int>({b.year, b.month, b.day, b.hour, b.minute, b.yearly}));
    }
  }
}
