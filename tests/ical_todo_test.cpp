// The to-do list in iCalendar: VTODOs written with DUE, STATUS and PRIORITY,
// and read back into free slots, once.
#include <gtest/gtest.h>

#include <string>

#include "exchange/ical.h"
#include "exchange_fixtures.h"
#include "harness.h"

namespace {

constexpr std::size_t kRecord = 1582;

// `due` must be exactly eight characters, YYYYMMDD or eight spaces for no date: any other length
// would shift the two bytes after it and change the record's size.
std::string Todo(const std::string& title, const std::string& due, char priority, char done,
                 const std::vector<std::string>& note = {}) {
  std::string r = dktest::NoteBytes(title, note, 54);
  // The date fills bytes 1571 to 1578, the priority is byte 1579 and the done mark byte 1580 of
  // the 1582.
  r.replace(81 + 1490, 8, due);
  r[81 + 1498] = priority;
  r[81 + 1499] = done;
  return r;
}

class IcalTodo : public dktest::AppTest {};

TEST_F(IcalTodo, ExportedToDosComeBackIntoAnEmptyListAsTheyWere) {
  const std::string rent = Todo("Pay rent", "20260307", '1', ' ', {"By noon"});
  const std::string taxes = Todo("Filed taxes", "20260301", '3', 'X');
  const std::string someday = Todo("Someday", "        ", '2', ' ');
  dir.Write("TODO.LST", dktest::NoteBytes("") + rent + taxes + someday + dktest::Repeat(dktest::NoteBytes(""), 12));
  const exchange::ExportResult all = exchange::ExportCalendar({}, 2026);
  // The priority digit is rescaled on export: '1' gives PRIORITY:1 and '3' gives PRIORITY:9.
  for (const char* want : {"SUMMARY:Pay rent", "DUE;VALUE=DATE:20260307", "PRIORITY:1", "STATUS:NEEDS-ACTION",
                           "DESCRIPTION:By noon", "STATUS:COMPLETED", "PRIORITY:9", "SUMMARY:Someday"})
    EXPECT_NE(all.ics.find(want), std::string::npos) << want;
  // A range takes the to-dos due in it, and none without a date.
  const exchange::ExportResult march7 = exchange::ExportCalendar({20260307, 20260307}, 2026);
  EXPECT_NE(march7.ics.find("Pay rent"), std::string::npos);
  EXPECT_EQ(march7.ics.find("Filed taxes"), std::string::npos);
  EXPECT_EQ(march7.ics.find("Someday"), std::string::npos);

  // Emptied first, or the import would find its own to-dos there and add nothing.
  dir.Write("TODO.LST", dktest::Repeat(dktest::NoteBytes(""), 16));
  const exchange::ImportResult in = exchange::ImportCalendar(all.ics, exchange::ImportOptions{});
  EXPECT_EQ(in.changes.size(), 3u);
  const std::string after = dir.Read("TODO.LST");
  ASSERT_EQ(after.size(), 16 * kRecord);
  EXPECT_EQ(after.substr(kRecord, kRecord), rent);
  EXPECT_EQ(after.substr(2 * kRecord, kRecord), taxes);
  EXPECT_EQ(after.substr(3 * kRecord, kRecord), someday);
  // Again: each is there already.
  EXPECT_TRUE(exchange::ImportCalendar(all.ics, exchange::ImportOptions{}).changes.empty());
  EXPECT_EQ(dir.Read("TODO.LST"), after);
}

TEST_F(IcalTodo, AFullOrCutListTakesNothingAndADryRunWritesNothing) {
  // The literal is split after \xb6 because a hex escape takes in every hex digit that follows,
  // and "b" is one.
  const std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VTODO\r\nUID:a@x\r\nSUMMARY:Call B\xc3\xb6"
      "b\r\nPRIORITY:3\r\nDUE;VALUE=DATE:20260310\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
  // Neither blank record 0 nor the 500 stray bytes at the end count as a free slot.
  const std::string cut = dktest::NoteBytes("") + Todo("Kept", "20260301", '2', ' ') + std::string(500, 'c');
  dir.Write("TODO.LST", cut);
  const exchange::ImportResult refused = exchange::ImportCalendar(ics, exchange::ImportOptions{});
  EXPECT_TRUE(refused.changes.empty());
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_EQ(refused.problems[0],
            "the to-do list is full: \"Call B\xc3\xb6"
            "b\" was not imported");
  EXPECT_EQ(dir.Read("TODO.LST"), cut);

  // One free slot: record 1.
  const std::string empty = dktest::Repeat(dktest::NoteBytes(""), 2);
  dir.Write("TODO.LST", empty);
  const exchange::ImportResult dry = exchange::ImportCalendar(ics, exchange::ImportOptions{true});
  ASSERT_EQ(dry.changes.size(), 1u);
  EXPECT_EQ(dry.changes[0],
            "would add to-do: Call B\xc3\xb6"
            "b");
  EXPECT_EQ(dir.Read("TODO.LST"), empty);
  exchange::ImportCalendar(ics, exchange::ImportOptions{});
  const std::string one = dir.Read("TODO.LST").substr(kRecord);
  // The length byte is 8, not 9: the two UTF-8 bytes of the umlaut become one character.
  EXPECT_EQ(one.substr(0, 7),
            "\x08"
            "Call B");
  EXPECT_EQ(static_cast<unsigned char>(one[7]), 0x94);  // o with two dots in code page 437
  // Due 20260310, then '1' from PRIORITY:3, then a space for not done.
  EXPECT_EQ(one.substr(81 + 1490, 10), "202603101 ");   // a high priority, open
}

}  // namespace
