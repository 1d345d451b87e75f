// Where imported events go: back to our own places, into planner rows and
// reminder slots, else the day notes; and the dry run saying what the real
// run does, case by case.
#include <string>
#include <vector>

#include "exchange/ical.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "records/noterec.h"

namespace {

using dktest::DailyBytes;
using dktest::NoteBytes;
using dktest::Repeat;

// The events go in unchanged between header and footer, so each must bring its own closing CR LF;
// without it END:VCALENDAR would run into the last event line.
std::string Ics(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// One event: its UID, its DTSTART line (after "DTSTART"), its summary and
// any further lines.
std::string Ev(const std::string& uid, const std::string& start, const std::string& summary,
               const std::string& more = "") {
  // The start text follows DTSTART directly and must bring its own separator: ":20260307T090000"
  // gives a timed event, ";VALUE=DATE:20260314" an all-day one. Further lines must be complete, CR
  // LF included, as END:VEVENT follows at once.
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" + start + "\r\nSUMMARY:" + summary +
         "\r\n" + more + "END:VEVENT\r\n";
}

std::string Day(const std::string& uid, const std::string& date, const std::string& summary,
                const std::string& more = "") {
  return Ev(uid, ";VALUE=DATE:" + date, summary, more);
}

// The tests share three small data files and a fixed day. SetUp writes the files once, and the
// table test calls Fixture again for every case, so one case's imports never reach the next.
class Placement : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Expected dates hang on this day. With 7 March 2026 as today, a yearly event of 15 February
    // has passed and comes next on 2/15/27.
    plat::headless::SetHostDate(2026, 3, 7);
    Fixture();
  }
  void Fixture() {
    dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch"}) + NoteBytes(""));
    // The record dated XXX is the free one. A planner for a new day is expected to take its place
    // instead of making the file longer.
    dir.Write("HDAILY.DAT", DailyBytes("3/7/26", {"Early"}) + DailyBytes("XXX"));
    // One reminder is taken and fourteen are empty, so the next yearly event is reported as
    // reminder 2.
    dir.Write("HREMIND.DAT", NoteBytes("3/1 - Mum", {}, 54) + Repeat(NoteBytes(""), 14));
  }
  // The three files in one string: a changed byte in any of them makes two snapshots differ.
  std::string Files() { return dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT"); }
};

TEST_F(Placement, EachEventGoesWhereItBelongsAndTheDryRunSaysSoFirst) {
  std::vector<std::string> seventeen;
  std::string many;
  for (int i = 1; i <= 17; ++i) many += Day("m" + std::to_string(i), "20260314", "E" + std::to_string(i));
  // The changes are worded as the real run words them; the dry run's lines are converted before
  // they are compared. An empty list of changes also means that the files must stay byte for byte
  // the same.
  struct Case {
    const char* name;
    std::string events;
    std::vector<std::string> changes;
    std::vector<std::string> problems;
  } cases[] = {
      {"our day note, unchanged", Day("happoint-0-20260307@deskward", "20260307", "Lunch", "DESCRIPTION:Lunch\r\n"), {}, {}},
      {"our planner row, unchanged", Ev("hdaily-0-20260307-0@deskward", ":20260307T060000", "Early"), {}, {}},
      {"our reminder, unchanged",
       Day("hremind-0-0301@deskward", "20270301", "Mum", "RRULE:FREQ=YEARLY\r\n"), {}, {}},
      {"a timed event on an empty row", Ev("a", ":20260307T090000", "Standup"),
       {"added to the planner of 3/7/26 at 09:00: Standup"}, {}},
      {"a timed event on a row already written", Ev("a", ":20260307T060000", "Gym"), {"added to 3/7/26: 06:00 Gym"}, {}},
      {"minutes past the hour", Ev("a", ":20260307T093000", "Call"),
       {"added to the planner of 3/7/26 at 09:00: 09:30 Call"}, {}},
      {"a day without a planner gets one", Ev("a", ":20260310T100000", "Dentist"),
       {"added to the planner of 3/10/26 at 10:00: Dentist"}, {}},
      {"an hour past the last row", Ev("a", ":20260307T230000", "Late"), {"added to 3/7/26: 23:00 Late"}, {}},
      {"a description does not fit a row", Ev("a", ":20260307T090000", "Standup", "DESCRIPTION:room 4\r\n"),
       {"added to 3/7/26: 09:00 Standup"}, {}},
      {"a yearly event", Day("a", "19800415", "Birthday", "RRULE:FREQ=YEARLY\r\n"), {"added to reminder 2: Birthday"}, {}},
      {"a yearly event a slot holds", Day("a", "19900301", "Mum", "RRULE:FREQ=YEARLY;BYMONTH=3\r\n"), {}, {}},
      {"a day's lines in time order",
       Ev("a", ":20260312T230000", "Late") + Day("b", "20260312", "Trip") + Ev("c", ":20260312T050000", "Dawn"),
       {"added to 3/12/26: Trip", "added to 3/12/26: 05:00 Dawn", "added to 3/12/26: 23:00 Late"}, {}},
      {"two identical events", Day("a", "20260313", "Same") + Day("b", "20260313", "Same"), {"added to 3/13/26: Same"}, {}},
      {"seventeen lines for a note of sixteen", many, {}, {"\"E17\" does not fit the note of 3/14/26 and was not imported"}},
  };
  // Index 13 is the last case, the seventeen events. A case added before it moves it, and this
  // index must move along. E1 to E16 fill the sixteen lines of the note, and E17 turns up among
  // the problems.
  for (int i = 1; i <= 16; ++i) cases[13].changes.push_back("added to 3/14/26: E" + std::to_string(i));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture();
    const std::string before = Files();
    // The dry run must come before the real one: it has to predict the changes from the untouched
    // files, and the next line checks that it left them so.
    const exchange::ImportResult dry = exchange::ImportCalendar(Ics(c.events), {true});
    EXPECT_EQ(Files(), before);
    const exchange::ImportResult real = exchange::ImportCalendar(Ics(c.events), {});
    EXPECT_EQ(real.changes, c.changes);
    EXPECT_EQ(real.problems, c.problems);
    std::vector<std::string> said;
    // Nine is the length of "would add", so the rest of the line, such as " to 3/12/26: Trip", is
    // compared unaltered.
    for (std::string line : dry.changes) said.push_back(line.replace(0, 9, "added"));  // "would add" -> "added"
    EXPECT_EQ(said, c.changes);
    EXPECT_EQ(dry.problems, real.problems);
    // This works both ways: expected changes must reach the files, and a case without any must
    // leave them alone.
    EXPECT_EQ(Files() == before, c.changes.empty());
    // A second run finds everything in place.
    EXPECT_TRUE(exchange::ImportCalendar(Ics(c.events), {}).changes.empty());
  }
}

TEST_F(Placement, TheNewPlannerTakesTheFreeRecordAndTheRowOfItsHour) {
  exchange::ImportCalendar(Ics(Ev("a", ":20260310T100000", "Dentist")), {});
  // The planner's first row is 06:00, as the fixture's "Early" shows, so 10:00 is the fifth row,
  // after four blank ones. The file still has two records, the XXX one having been used.
  EXPECT_EQ(dir.Read("HDAILY.DAT"), DailyBytes("3/7/26", {"Early"}) +
                                        DailyBytes("3/10/26", {"", "", "", "", "Dentist"}));
}

TEST_F(Placement, AYearlyEventWithNoFreeSlotGoesToTheNoteOfItsNextDate) {
  std::string full;
  // Fifteen reminders, 1/1 to 1/15, fill every slot. None is on 2/15, so the event can't pass as
  // one already present.
  for (int i = 0; i < 15; ++i) full += NoteBytes("1/" + std::to_string(i + 1) + " - Slot", {}, 54);
  dir.Write("HREMIND.DAT", full);
  const exchange::ImportResult r = exchange::ImportCalendar(Ics(Day("a", "19800215", "Anniversary", "RRULE:FREQ=YEARLY\r\n")), {});
  EXPECT_EQ(r.changes, std::vector<std::string>{"added to 2/15/27: Anniversary"});
  EXPECT_EQ(r.problems,
            std::vector<std::string>{"\"Anniversary\": no reminder slot is free, so it went into the day note of 2/15/27"});
  // The full reminder file must be untouched: no slot is overwritten to make room.
  EXPECT_EQ(dir.Read("HREMIND.DAT"), full);
}

}  // namespace
