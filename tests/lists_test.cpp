// The list keeper on the text screen: to-dos added, sorted by due date,
// marked done, moved and deleted, checked in TODO.LST's bytes.
#include <gtest/gtest.h>

#include <string>

#include "companions_fixture.h"

namespace {

using dktest::CompanionTest;
// 81 bytes of title, the length byte first, and then 1501 one-byte cells: 81 + 1501 = 1582.
constexpr std::size_t kRecord = 1582;

// The bytes of record n of a file.
std::string Record(const std::string& bytes, std::size_t n) { return bytes.substr(n * kRecord, kRecord); }

// A to-do record: title, due cells, priority and done mark.
std::string TodoRecord(const std::string& title, const std::string& due, char priority, char done) {
  // Bytes that no field fills stay zero, so a whole record can be compared with ==.
  std::string r(kRecord, '\0');
  r[0] = static_cast<char>(title.size());
  r.replace(1, title.size(), title);
  // Cells 1490 to 1497 hold the date as YYYYMMDD. `due` must be exactly 8 characters, blanks for
  // no date, or replace() would change the record's length and shift every record after it.
  r.replace(81 + 1490, 8, due);
  r[81 + 1498] = priority;
  r[81 + 1499] = done;
  return r;
}

class Lists : public CompanionTest {};

// The steps are laid down first and played by Run, so each Wait names text that must be on the
// screen before the next keys count.
TEST_F(Lists, AddedToDoKeepsItsFieldsAndNote) {
  NoteFile("TODO.LST", 16);
  Wait("NO TO-DOS");
  Type("a");
  Wait("TITLE:");
  Type("Pay rent\r");
  // The due date starts as today; it is typed over.
  for (int i = 0; i < 6; ++i) Type("\b");
  // Typed as month/day/year but stored as 19940312, which sorts as plain text.
  Type("3/12/94\r");
  // The backspace takes out the priority already in the field.
  Type("\b1\r");
  Wait("ESC SAVES");
  Type("first line");
  Esc();
  Wait("DUE TODAY");
  Snap();
  Esc();
  Run("lists.exe", "TODO.LST");
  const std::string file = dir.Read("TODO.LST");
  // The new to-do went into an empty record: the file has not grown.
  ASSERT_EQ(file.size(), 16 * kRecord);
  const std::string r = Record(file, 1);
  EXPECT_EQ(r.substr(0, 9), "\x08Pay rent");
  // The note's text starts at cell 1, byte 82; cell 0 is not used for it.
  EXPECT_EQ(r.substr(82, 10), "first line");
  // Eight date digits, then priority 1 and a blank done mark.
  EXPECT_EQ(r.substr(81 + 1490, 10), "199403121 ");
  EXPECT_EQ(Record(file, 0), std::string(kRecord, '\0'));  // the header is left alone
  EXPECT_TRUE(Shot(0).Shows("3/12/94   Pay rent"));
}

TEST_F(Lists, SortedByDueDateWithOverdueInRedAndDoneLast) {
  std::string file = std::string(kRecord, '\0');
  file += TodoRecord("Later", "19940320", '2', ' ');
  file += TodoRecord("Finished", "19940301", '2', 'X');
  file += TodoRecord("Overdue", "19940301", '2', ' ');
  file += TodoRecord("Late too", "19940302", '2', ' ');
  // Blanks compare lower than digits, so a plain sort on the date bytes would put this one first;
  // it belongs after the dated ones.
  file += TodoRecord("No date", "        ", '2', ' ');
  file += TodoRecord("Today", "19940309", '1', ' ');
  dir.Write("TODO.LST", file);
  Wait("DUE TODAY");
  Snap();
  Esc();
  Run("lists.exe", "TODO.LST");
  const Screen s = Shot(0);
  const int first = s.RowOf("Overdue");
  // The other rows are counted from this one, so the test stops here if it is not found.
  ASSERT_GT(first, 0);
  EXPECT_EQ(s.RowOf("Late too"), first + 1);
  EXPECT_EQ(s.RowOf("Today"), first + 2);
  EXPECT_EQ(s.RowOf("Later"), first + 3);
  EXPECT_EQ(s.RowOf("No date"), first + 4);
  EXPECT_EQ(s.RowOf("Finished"), first + 5);
  EXPECT_EQ(s.AttrOf("Late too"), 0x1C);  // light red on blue
  EXPECT_EQ(s.AttrOf("Overdue"), 0x70);   // under the bar
  EXPECT_EQ(s.AttrOf("Today"), 0x1E);     // yellow on blue
  EXPECT_EQ(s.AttrOf("Later"), 0x1F);     // white on blue
  EXPECT_EQ(s.AttrOf("Finished"), 0x17);  // grey
  // Finished was due on 3/1 as well, but a done to-do is not counted as overdue.
  EXPECT_TRUE(s.Shows("2 OVERDUE  1 DUE TODAY"));
  EXPECT_EQ(dir.Read("TODO.LST"), file);  // looking writes nothing
}

TEST_F(Lists, DoneMoveAndDeleteChangeOnlyTheirRecord) {
  std::string file = std::string(kRecord, '\0');
  file += TodoRecord("Alpha", "19940310", '2', ' ');
  file += TodoRecord("Beta", "19940311", '2', ' ');
  dir.Write("TODO.LST", file);
  Wait("Alpha");
  Type(" ");  // Alpha done: it goes below Beta
  // 0xFB is the check mark in the PC character set.
  Wait("\xFB");
  Type("m");  // Beta, now first, moves to the 20th
  Wait("MOVE TO WHICH DAY");
  // Seven backspaces clear the old date, 3/11/94.
  Type("\b\b\b\b\b\b\b3/20/94\r");
  Wait("3/20/94");
  // Down, from Beta to Alpha in the second row.
  Scan(80);
  Type("d");
  Wait("DELETE THIS TO-DO");
  Type("y");
  Wait("0 OVERDUE");
  Esc();
  Run("lists.exe", "TODO.LST");
  const std::string after = dir.Read("TODO.LST");
  // Deleting zeroes the record in place, so Beta stays record 2 though it is listed first.
  EXPECT_EQ(Record(after, 1), std::string(kRecord, '\0'));  // Alpha deleted
  EXPECT_EQ(Record(after, 2), TodoRecord("Beta", "19940320", '2', ' '));
}

TEST_F(Lists, TheListsNameIsTheHeadersHeading) {
  NoteFile("TODO.LST", 16);
  Wait("[TO-DO LIST]");
  Type("n");
  Wait("NAME OF THE LIST");
  Type("Garden\r");
  Wait("[Garden]");
  Esc();
  Run("lists.exe", "TODO.LST");
  const std::string file = dir.Read("TODO.LST");
  EXPECT_EQ(Record(file, 0).substr(0, 7), "\x06Garden");
  // Naming the list touches record 0 alone; the 15 others stay empty.
  EXPECT_EQ(file.substr(kRecord), std::string(15 * kRecord, '\0'));
}

TEST_F(Lists, PrintSendsTheListAsOneJob) {
  // Printer output goes to a file in the test's directory, where its bytes can be read.
  env.Set("DKWARD_LPT1", "file:" + dir.path() + "/lpt1.txt");
  std::string file = std::string(kRecord, '\0') + TodoRecord("Later", "19940320", '1', ' ') +
                     TodoRecord("Overdue", "19940301", '2', ' ') + TodoRecord("Finished", "19940302", '2', 'X');
  dir.Write("TODO.LST", file);
  Wait("DUE TODAY");
  Type("p");
  Esc();
  Run("lists.exe", "TODO.LST");
  // The job follows the screen's order, not the file's: open to-dos by date, then the done one.
  // Priority 1 prints as "!", and the empty header gives the default heading.
  EXPECT_EQ(dir.Read("lpt1.txt"),
            "TO-DO LIST\r\n\r\n3/1/94    LATE    Overdue\r\n3/20/94         ! Later\r\n3/2/94    DONE    Finished\r\n\r\n");
}

TEST_F(Lists, ShortAndCutFilesAreNeverOverwritten) {
  // Two records and half of a third: the cut bytes stay, and adding is refused.
  std::string file = std::string(kRecord, '\0') + TodoRecord("Kept", "19940310", '2', ' ') + std::string(700, 'Z');
  dir.Write("TODO.LST", file);
  Wait("Kept");
  Type("a");
  Wait("TITLE:");
  // The title, then Enter twice to accept the date and priority offered.
  Type("New\r\r\r");
  Wait("ESC SAVES");
  Esc();
  Wait("CUT RECORD");
  Type("x");
  Wait("Kept");
  Esc();
  Run("lists.exe", "TODO.LST");
  // Equal to the last byte, the 700 cut ones included.
  EXPECT_EQ(dir.Read("TODO.LST"), file);
}

TEST_F(Lists, AMissingFileIsMadeByTheFirstAdd) {
  Wait("IS MISSING");
  Type("a");
  Wait("TITLE:");
  Type("One\r\r\r");
  Wait("ESC SAVES");
  Esc();
  Wait("One");
  Esc();
  Run("lists.exe", "TODO.LST");
  const std::string file = dir.Read("TODO.LST");
  // The header record is made along with the first to-do.
  ASSERT_EQ(file.size(), 2 * kRecord);
  EXPECT_EQ(Record(file, 1).substr(0, 4), "\x03One");
  // The date accepted with Enter is the test's today, 3/9/94.
  EXPECT_EQ(Record(file, 1).substr(81 + 1490, 8), "19940309");
}

TEST_F(Lists, ClosingTheWindowWhileANoteIsTypedKeepsIt) {
  NoteFile("TODO.LST", 16);
  Wait("NO TO-DOS");
  Type("a");
  Wait("TITLE:");
  Type("Half done\r\r\r");
  Wait("ESC SAVES");
  Type("typed so far");
  Wait("typed so far");
  // No Esc is typed in the note, so the closing itself has to save it.
  plat::headless::CloseWhileOnTextScreen();
  Run("lists.exe", "TODO.LST");
  const std::string r = Record(dir.Read("TODO.LST"), 1);
  EXPECT_EQ(r.substr(0, 10), "\x09Half done");
  EXPECT_EQ(r.substr(82, 12), "typed so far");
}

}  // namespace
