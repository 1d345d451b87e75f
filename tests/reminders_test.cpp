// The reminders applet: list, bar, view, Update, Delete and Move, through the
// real applet on scripted keys and clicks.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/headless/headless.h"
#include "reminders_fixture.h"
#include "state/settings.h"
#include "ui/event.h"
#include "ui/help.h"

namespace {

using dktest::AnyPixel;
using dktest::Key;
using dktest::Pixel;
using dktest::RecordOf;
using dktest::ReminderFile;
using dktest::ReminderRecord;
using dktest::TextAt;

constexpr std::uint8_t kDown = 80, kUp = 72;

// The tests drive the applet in two ways. Run plays the script to the end, where a dry script
// counts as Esc, and suits checks on the file. RunUntilDry stops with a view, message or help page
// still on the screen.
class Reminders : public dktest::RemindersTest {
 protected:
  // Runs the script and stops at the first wait after it.
  static void RunUntilDry() {
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
  }
  // The slot counts from zero: slot 2 has its heading at 70 + 32 = 102.
  static int RowY(int slot) { return 70 + 16 * slot; }
};

// Panel text (colour 0) in row r, column c of the view's body.
bool BodyInk(int r, int c) {
  const int x = 72 + 9 * c, y = 72 + 12 * r;
  return AnyPixel(x, y, x + 7, y + 7, 0);
}

// The file has three records for fifteen rows. Reading past its end must give empty rows, and the
// gap at slot 1 must stay empty between two filled ones.
TEST_F(Reminders, ListShowsTheSlotsOfAShortFileAndTheBarOnSlotOne) {
  dir.Write("HREMIND.DAT", ReminderFile(3, {{0, ReminderRecord("1/05 - Dentist")},
                                            {2, ReminderRecord("12/25 - Christmas")}}));
  EXPECT_EQ(Run(), -1);  // the script runs dry: Esc
  EXPECT_TRUE(TextAt(105, RowY(0), "1/05 - Dentist", 0));
  EXPECT_FALSE(AnyPixel(100, RowY(1), 570, RowY(1) + 7, 0));
  EXPECT_TRUE(TextAt(105, RowY(2), "12/25 - Christmas", 0));
  // Slots past the end of the file show empty, not the heading above them.
  for (int k = 3; k < 15; ++k) EXPECT_FALSE(AnyPixel(100, RowY(k), 570, RowY(k) + 7, 0)) << k;
  EXPECT_TRUE(TextAt(70, RowY(10), "11", 0));
  // The lower slot numbers do not follow RowY, which would give 246 and 294 for these two, so
  // their heights are written out.
  EXPECT_TRUE(TextAt(70, 245, "12", 0));
  EXPECT_TRUE(TextAt(70, 290, "15", 0));
  EXPECT_TRUE(TextAt(250, 2, "   [REMINDER]", 0));
  // A red frame on every row; the black bar on the first.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(Pixel(98, 68 + 16 * k), 4) << k;
  // The same point one row down, 16 pixels lower, has the panel's colour, which shows that the bar
  // covers the first row alone.
  EXPECT_EQ(Pixel(99, 70), 0);
  EXPECT_EQ(Pixel(99, 86), 7);
  // U and P are black: they do nothing in the list.
  EXPECT_TRUE(TextAt(85, 21, "U", 0));
  EXPECT_TRUE(TextAt(321, 21, "P", 0));
  EXPECT_TRUE(TextAt(251, 21, "M", 4));
  EXPECT_EQ(ui::EventState.key, 0);
}

TEST_F(Reminders, WithoutThePrinterOptionThereIsNoPrintButton) {
  state::Settings.printerOption = 0;
  Run();
  EXPECT_EQ(Pixel(340, 25), 8);  // the bar colour
  EXPECT_TRUE(TextAt(251, 21, "M", 4));
}

// The bar stops at both ends and does not remember extra steps: after twenty downs a single up
// gives 14. A click inside a row opens that slot, with row 6 starting at y 147. A click at 146 or
// in the lower margin belongs to no row and opens the slot that the bar is on.
TEST_F(Reminders, BarKeysAndClicksChooseTheSlotOfTheView) {
  struct Case {
    const char* name;
    void (*script)();
    const char* label;
  } cases[] = {
      {"enter", [] { Key(13); }, "# 1"},
      {"down 3", [] { for (int i = 0; i < 3; ++i) dktest::Ext(kDown); Key(13); }, "# 4"},
      {"up on 1", [] { dktest::Ext(kUp); Key(13); }, "# 1"},
      {"down 20", [] { for (int i = 0; i < 20; ++i) dktest::Ext(kDown); Key(13); }, "# 15"},
      {"down 20 up", [] { for (int i = 0; i < 20; ++i) dktest::Ext(kDown); dktest::Ext(kUp); Key(13); }, "# 14"},
      {"arrows", [] { dktest::Click(430, 25); dktest::Click(430, 25, 2); dktest::Click(460, 25); Key(13); }, "# 2"},
      {"arrow edge", [] { dktest::Click(440, 25); Key(13); }, "# 1"},
      {"row 6", [] { dktest::Click(300, 66 + 16 * 5 + 1); }, "# 6"},
      {"row 6 edge", [] { dktest::Ext(kDown); dktest::Click(300, 66 + 16 * 5); }, "# 2"},
      {"row 15", [] { dktest::Click(300, 66 + 16 * 14 + 13); }, "# 15"},
      {"margin", [] { dktest::Ext(kDown); dktest::Click(300, 320); }, "# 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.script();
    RunUntilDry();
    EXPECT_TRUE(TextAt(360, 2, c.label, 0));
    // TextAt checks just the characters it is given, so "# 1" would also be found at the start of
    // "# 10".
    EXPECT_FALSE(TextAt(360, 2, std::string(c.label) + "0", 0));
    EXPECT_EQ(Pixel(300, 55), 7);  // the view's date field
  }
}

TEST_F(Reminders, ARightClickOnARowOpensNoView) {
  dktest::Click(300, 100, 2);
  RunUntilDry();
  EXPECT_EQ(Pixel(300, 55), 4);  // the list's header strip
}

TEST_F(Reminders, ViewShowsTheHeadingAndBodyWithTheViewsCommandsInRed) {
  // Cell 2 holds a code that leaves its place blank without moving the text after it, so the C
  // still appears in column 2. Cell 55 tests the step to the second row.
  dir.Write("HREMIND.DAT", ReminderFile(16, {{5, ReminderRecord("4/01 - Taxes", {{0, 'Z'}, {1, 'A'}, {2, 6}, {3, 'C'}, {55, 'B'}})}}));
  dktest::Click(300, 66 + 16 * 5 + 7);
  RunUntilDry();
  EXPECT_TRUE(TextAt(360, 2, "# 6", 0));
  EXPECT_TRUE(TextAt(152, 52, "4/01 - Taxes", 0));
  EXPECT_TRUE(BodyInk(0, 0));
  EXPECT_FALSE(BodyInk(0, 1));  // code 6 is not drawn
  EXPECT_TRUE(BodyInk(0, 2));
  EXPECT_TRUE(BodyInk(1, 0));
  // The colours are the reverse of the list's: U and P are live in the view, while H, D and M wait
  // for the list.
  EXPECT_TRUE(TextAt(85, 21, "U", 4));
  EXPECT_TRUE(TextAt(321, 21, "P", 4));
  EXPECT_TRUE(TextAt(15, 21, "H", 0));
  EXPECT_TRUE(TextAt(165, 21, "D", 0));
  EXPECT_TRUE(TextAt(251, 21, "M", 0));
}

TEST_F(Reminders, ASlotPastTheEndOfTheFileViewsEmpty) {
  // The last record of the file is filled, so the view would show its text if a read past the end
  // left the earlier record in memory.
  dir.Write("HREMIND.DAT", ReminderFile(2, {{1, ReminderRecord("9/09 - Other", {{1, 'X'}})}}));
  for (int i = 0; i < 4; ++i) dktest::Ext(kDown);
  Key(13);
  RunUntilDry();
  EXPECT_TRUE(TextAt(360, 2, "# 5", 0));
  EXPECT_FALSE(AnyPixel(140, 51, 479, 61, 0));  // the date field
  EXPECT_FALSE(AnyPixel(60, 70, 570, 290, 0));  // the body
}

// Each case goes through the update with its own field texts and then checks the record's bytes,
// its neighbours and the list. In the last case 123 is cut to 12, 456 to 45 and forty letters to
// 35, a heading of 43 characters. Empty fields still leave the separators.
TEST_F(Reminders, UpdateWritesTheHeadingAsTypedAndTheBody) {
  struct Case {
    std::string month, day, description, heading;
  } cases[] = {
      {"3", "07", "Dentist", "3/07 - Dentist"},
      {"3", "7", "Dentist", "3/7 - Dentist"},
      {"", "", "", "/ - "},
      {"123", "456", std::string(40, 'x'), "12/45 - " + std::string(35, 'x')},  // fields take 2, 2 and 35
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Fresh();
    // The letter in cell 1 shows whether typing inserts or overwrites, and the one in cell 1000
    // whether text far below is kept where it was.
    const std::string before = ReminderFile(16, {{2, ReminderRecord("1/01 - Old", {{1, 'o'}, {1000, 'k'}})}});
    dir.Write("HREMIND.DAT", before);
    dktest::Ext(kDown);
    dktest::Ext(kDown);
    Key(13);
    Key('u');
    Key('Y');
    for (const std::string* field : {&c.month, &c.day, &c.description}) {
      dktest::Type(*field);
      Key(13);
    }
    dktest::Type("Card");
    Key(27);  // ends the editor
    Key(27);  // leaves the applet
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(plat::headless::Pending(), 0u);
    const std::string after = dir.Read("HREMIND.DAT");
    ASSERT_EQ(after.size(), before.size());
    const std::string slot = RecordOf(after, 2);
    EXPECT_EQ(static_cast<std::size_t>(slot[0]), c.heading.size());
    EXPECT_EQ(slot.substr(1, c.heading.size()), c.heading);
    // Four letters typed at the start push the old o from cell 1 to cell 5.
    EXPECT_EQ(slot.substr(dktest::kNoteBody + 1, 5), "Cardo");  // typed in front of the old text
    EXPECT_EQ(slot[dktest::kNoteBody + 1000], 'k');
    for (int r : {0, 1, 3, 15}) EXPECT_EQ(RecordOf(after, r), RecordOf(before, r)) << r;
    EXPECT_TRUE(TextAt(105, 102, c.heading, 0));  // the list shows it
  }
}

TEST_F(Reminders, UpdateAnsweredNoKeepsEveryByte) {
  std::string record = ReminderRecord("5/05 - Keep", {{1, 'b'}, {1500, 'c'}});
  // The heading has 11 characters after its length byte, so these five bytes lie beyond its value
  // and are not shown. They would be lost if the record were rebuilt from the visible heading
  // alone.
  record.replace(1 + 11, 5, "tail!");  // bytes after the heading's value
  const std::string before = ReminderFile(16, {{0, record}});
  dir.Write("HREMIND.DAT", before);
  Key(13);
  Key('u');
  Key('n');
  Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  EXPECT_EQ(dir.Read("HREMIND.DAT"), before);
}

// Opening the update on a slot past the end extends the file even when the answer is no. Slot 4 of
// a file of two records gives five records, 7910 bytes, with the gap zeroed. Slot 2 has no gap, so
// the loop over the records between checks nothing there.
TEST_F(Reminders, UpdatePastTheEndOfAShortFileFillsItWithEmptyRecords) {
  // Slot 2 of a file of two records is the next one; slot 3 is one past it.
  for (const int slot : {4, 3, 2}) {
    for (const bool answer : {false, true}) {
      SCOPED_TRACE(testing::Message() << "slot " << slot << ", changed " << answer);
      Fresh();
      const std::string other = ReminderRecord("9/09 - Other", {{1, 'X'}});
      dir.Write("HREMIND.DAT", ReminderFile(2, {{1, other}}));
      for (int i = 0; i < slot; ++i) dktest::Ext(kDown);
      Key(13);
      Key('u');
      if (answer) {
        Key('y');
        dktest::Type("6\r1\rPicnic\r");
        // One Esc ends the editor. The script is then dry, which counts as the Esc that leaves the
        // applet.
        Key(27);
      } else {
        Key('n');
      }
      EXPECT_EQ(Run(), -1);
      const std::string after = dir.Read("HREMIND.DAT");
      ASSERT_EQ(after.size(), static_cast<std::size_t>(slot + 1) * dktest::kNoteRecord);
      EXPECT_EQ(RecordOf(after, 1), other);
      for (int n = 2; n < slot; ++n) EXPECT_EQ(RecordOf(after, n), std::string(dktest::kNoteRecord, '\0')) << n;
      EXPECT_EQ(RecordOf(after, slot), answer ? ReminderRecord("6/1 - Picnic") : std::string(dktest::kNoteRecord, '\0'));
    }
  }
}

// A deleted slot is not zeroed throughout: its heading becomes a length of 30 and thirty spaces,
// and the body's 1501 cells become zero. Y in either case deletes, while n and Enter do not.
// Deleting slot 2 of a file of one record makes the file two records long.
TEST_F(Reminders, DeleteWritesThirtySpacesAndZeroCells) {
  struct Case {
    int count;
    char answer;
    bool deleted;
  } cases[] = {{16, 'y', true}, {16, 'Y', true}, {16, 'n', false}, {16, '\r', false}, {1, 'y', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + c.answer);
    Fresh();
    std::vector<std::pair<int, std::string>> slots = {{0, ReminderRecord("7/04 - Parade", {{1, 'p'}})}};
    if (c.count > 1) slots.push_back({1, ReminderRecord("8/08 - Gone", {{0, 'a'}, {1, 'b'}, {1500, 'c'}})});
    const std::string before = ReminderFile(c.count, slots);
    dir.Write("HREMIND.DAT", before);
    dktest::Ext(kDown);
    Key('d');
    Key(c.answer);
    Key(27);
    Run();
    const std::string after = dir.Read("HREMIND.DAT");
    if (!c.deleted) {
      // Enter as the answer goes on to open the view, which writes nothing.
      EXPECT_EQ(after, before);
      continue;
    }
    ASSERT_EQ(after.size(), static_cast<std::size_t>(c.count > 2 ? c.count : 2) * dktest::kNoteRecord);
    const std::string slot = RecordOf(after, 1);
    EXPECT_EQ(slot.substr(0, 31), std::string(1, 30) + std::string(30, ' '));
    EXPECT_EQ(slot.substr(dktest::kNoteBody), std::string(1501, '\0'));
    EXPECT_EQ(RecordOf(after, 0), RecordOf(before, 0));
    EXPECT_FALSE(AnyPixel(100, RowY(1), 570, RowY(1) + 7, 0));  // the row looks empty
  }
}

// The highest target is one less than the number of records: 15 for a file of sixteen, 3 for a
// file of four. Zero, letters, an empty answer and a space after the number are refused, but a
// space before it is accepted. A refused move must leave the file as it was.
TEST_F(Reminders, MoveCopiesTheSlotWithinTheBound) {
  const std::string second = ReminderRecord("2/02 - Second", {{1, 's'}});
  struct Case {
    int count;
    int from;  // slot number shown, 1-based
    std::string typed;
    char answer;
    int target;  // 1-based slot that receives it, 0 for none
  } cases[] = {
      {16, 2, "5", 'y', 5},  {16, 2, " 5", 'Y', 5}, {16, 2, "15", 'y', 15}, {16, 2, "16", 'y', 0},
      {16, 2, "0", 'y', 0},  {16, 2, "x", 'y', 0},  {16, 2, "", 'y', 0},    {16, 2, "5", 'n', 0},
      {16, 2, "2", 'y', 2},  {4, 2, "4", 'y', 0},   {4, 2, "3", 'y', 3},    {4, 6, "1", 'y', 1},
      {16, 2, "3 ", 'y', 0},  // a space after the number is not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.from) + "->" + c.typed);
    Fresh();
    const std::string before = ReminderFile(c.count, {{0, ReminderRecord("1/01 - First")}, {1, second}});
    dir.Write("HREMIND.DAT", before);
    // The bar starts on slot 1, so slot 2 needs one step down and slot 6 needs five.
    for (int i = 1; i < c.from; ++i) dktest::Ext(kDown);
    Key('m');
    dktest::Type(c.typed);
    Key(13);
    Key(c.answer);
    Key(27);
    EXPECT_EQ(Run(), -1);
    std::string expected = before;
    // Slot 6 of the short file is not there: it moves as an empty record.
    const std::string moved = c.from == 2 ? second : std::string(dktest::kNoteRecord, '\0');
    // A move is a copy: only the target's bytes are replaced in the expected file, and the source
    // keeps its record. Target 5 starts at byte 4 * 1582 = 6328.
    if (c.target > 0) expected.replace(static_cast<std::size_t>(c.target - 1) * dktest::kNoteRecord, dktest::kNoteRecord, moved);
    EXPECT_EQ(dir.Read("HREMIND.DAT"), expected);
  }
}

TEST_F(Reminders, HelpShowsItsPageAndOneEscLeavesAfterIt) {
  ui::LoadHelp();  // the shipped pages
  Key('h');
  RunUntilDry();
  EXPECT_EQ(Pixel(45, 55), 7);  // the help panel
  EXPECT_TRUE(TextAt(58, 59, "REMINDERS", 0));

  Fresh();
  Key('H');
  // This key closes the help page, so the Esc after it is read by the list. The z must stay
  // unread, which shows that one Esc was enough to leave.
  Key('k');
  Key(27);
  Key('z');
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(Pixel(300, 55), 4);  // the list again
}

// A click in the corner acts as Esc. The z left in the queue shows that nothing was read
// afterwards, and the button state must be zero so that the click is not seen again by whatever
// runs next.
TEST_F(Reminders, TheEscCornerLeaves) {
  dktest::Click(10, 5);
  Key('z');
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(ui::EventState.mouseButtons, 0);
}

}  // namespace
