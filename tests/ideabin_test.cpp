// The information base and the journal on the text screen: cards added,
// sorted, searched and deleted; today's journal entry opened at once.
#include <gtest/gtest.h>

#include <string>

#include "companions_fixture.h"
#include "exchange_fixtures.h"

namespace {

using dktest::CompanionTest;
constexpr std::size_t kRecord = 1582;

std::string Note(const std::string& heading, const std::string& text) { return dktest::NoteBytes(heading, {text}); }

class Ideabin : public CompanionTest {};

TEST_F(Ideabin, CardsAreAddedSortedSearchedAndDeleted) {
  NoteFile("INFO.inf", 2);
  Wait("NOTHING HERE YET");
  Type("a");
  Wait("TITLE OF THE NEW CARD:");
  Type("Boiler\r");
  Wait("ESC SAVES");
  Type("Serviced in May");
  Esc();
  Wait("1 ENTRIES");
  Type("a");
  Wait("TITLE OF THE NEW CARD:");
  Type("Alarm code\r");
  Wait("ESC SAVES");
  Type("1234");
  Esc();
  Wait("2 ENTRIES");
  Snap();
  Type("s");
  Wait("SEARCH TITLES");
  Type("may\r");
  Wait("1 ENTRIES");
  Snap();
  Esc();  // all entries again
  Wait("2 ENTRIES");
  Type("d");  // the first: Alarm code
  Wait("DELETE THIS ENTRY");
  Type("y");
  Wait("1 ENTRIES");
  Esc();
  Run("ideabin.exe", "info.inf 4 ");
  const Screen both = Shot(0), found = Shot(1);
  EXPECT_EQ(both.RowOf("Alarm code") + 1, both.RowOf("Boiler"));
  EXPECT_TRUE(found.Shows("FOUND \"may\""));
  EXPECT_TRUE(found.Shows("Boiler"));
  EXPECT_FALSE(found.Shows("Alarm code"));
  const std::string file = dir.Read("INFO.inf");
  ASSERT_EQ(file.size(), 2 * kRecord);
  EXPECT_EQ(file.substr(0, kRecord), Note("Boiler", "Serviced in May"));
  EXPECT_EQ(file.substr(kRecord), std::string(kRecord, '\0'));
}

TEST_F(Ideabin, TheTextEditorInsertsOverwritesAndNeverPushesTextOut) {
  NoteFile("INFO.inf", 1);
  Wait("NOTHING HERE YET");
  Type("a");
  Wait("TITLE OF THE NEW CARD:");
  Type("Edits\r");
  Wait("ESC SAVES");
  Type("abc");
  Scan(71);    // Home
  Type("X");   // inserted: Xabc
  Scan(82);    // Ins: overwriting
  Type("Y");   // XYbc
  Scan(79);    // End
  Type("\b");  // XYb
  Type("\r");  // the next row
  const std::string full(54, 'f');
  Type(full);  // a full row, and the cursor on the third
  Scan(72);
  Scan(82);  // inserting again
  Scan(71);
  Type("Z");  // refused: the row is full
  Wait("XYb");
  Esc();
  Wait("1 ENTRIES");
  Esc();
  Run("ideabin.exe", "info.inf 4 ");
  EXPECT_EQ(dir.Read("INFO.inf"), Note("Edits", "XYb").substr(0, 82 + 54) + full + std::string(1582 - 82 - 108, '\0'));
}

TEST_F(Ideabin, TheJournalOpensTodaysEntryAtOnce) {
  const std::string older = Note("3/1/94 Trip", "Rain all day");
  dir.Write("JOURNAL.inf", older + std::string(kRecord, '\0'));
  Wait(" 3/9/94 ");  // the editor's caption
  Type("Sunny");
  Esc();
  Wait("ENTRIES, THE NEWEST FIRST");
  Snap();
  Esc();
  Run("ideabin.exe", "journal.inf 1 ");
  const Screen s = Shot(0);
  EXPECT_EQ(s.RowOf(" 3/9/94") + 1, s.RowOf(" 3/1/94 Trip"));
  EXPECT_EQ(dir.Read("JOURNAL.inf"), older + Note("3/9/94", "Sunny"));
}

TEST_F(Ideabin, LookingWritesNothingAndACutFileTakesNoNewEntry) {
  const std::string file = Note("3/1/94", "Old") + std::string(300, 'q');
  dir.Write("JOURNAL.inf", file);
  Wait(" 3/9/94 ");
  Esc();  // today's entry left empty: nothing is written
  Wait("ENTRIES");
  Type("a");
  Wait("WHICH DAY");
  Type("\r");
  Wait("ESC SAVES");
  Type("x");
  Esc();
  Wait("CUT RECORD");
  Type(" ");
  Wait("ENTRIES");
  Esc();
  Run("ideabin.exe", "journal.inf 1 ");
  EXPECT_EQ(dir.Read("JOURNAL.inf"), file);
}

}  // namespace
