// The phone book's Find, Move, Delete and list.
#include <filesystem>
#include <string>
#include <vector>

#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "phonebook_fixture.h"
#include "platform/headless/headless.h"
#include "records/phonerec.h"
#include "ui/event.h"

namespace {

using dktest::Card;
using dktest::kCard;

class PhoneFind : public dktest::PhoneBookTest {
 protected:
  // Runs until the script is used up, leaving the screen as the last wait saw it.
  static void RunToDry() {
    // With the limit at 0 the run ends at the first wait without a key. The checked exit code
    // tells this apart from a phone book that closed by itself.
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
  }
  static bool BrowseShows(std::uint32_t record, std::size_t i, std::size_t of) {
    return ShowsText(20, 340, "RECORD COUNT", 7) && ShowsText(120, 340, std::to_string(record), 7) &&
           ShowsText(495, 340, std::to_string(i), 7) && ShowsText(520, 340, "OF", 7) &&
           ShowsText(550, 340, std::to_string(of), 7);
  }
  // Six cards for the searches. For "sm" in field 1 the matches are cards 0, 1 and 4: "S" is
  // shorter than the prefix and "Mr Smith" has it only in the middle.
  void Mixed() const {
    Cards({Card({{1, "Smith"}, {3, "Manager"}}), Card({{1, "SMALL"}}), Card({{1, "S"}, {3, "MAYOR"}}),
           Card({{1, "Mr Smith"}, {3, "m"}}), Card({{1, "smOKE"}}), Card({{1, "Jones"}, {3, "maid"}})});
  }
};

// Calls the search directly, without the applet. The results are zero-based card numbers in file
// order. An empty text matches each card, but a single space does not, so the text is not trimmed.
TEST_F(PhoneFind, PrefixesMatchInAnyCaseOnTheFieldUnderTheBar) {
  struct Case {
    int row;
    const char* text;
    std::vector<std::uint32_t> matches;
  } cases[] = {
      {1, "sm", {0, 1, 4}}, {1, "SMI", {0}},  {1, "Smithy", {}},         {1, "", {0, 1, 2, 3, 4, 5}},
      {3, "ma", {0, 2, 5}}, {1, " ", {}},     {1, "mr s", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
    SetUp();
    Mixed();
    phonebook::fieldRow = c.row;
    // Set to a value other than the default, so that the check below shows that the search itself
    // does not move the current card.
    phonebook::phoneIndex = 2;
    phonebook::FindPhoneRecords(c.text);
    EXPECT_EQ(phonebook::matchList, c.matches);
    EXPECT_EQ(phonebook::phoneIndex, 2u);
  }
}

// The first match is shown at once and each key goes on to the next. The matches are records 1, 2
// and 5, so one key leads to record 2, number 2 of 3.
TEST_F(PhoneFind, TheBrowseCountsTheMatchesAndLeavesTheLastOneShown) {
  struct Case {
    int keysAfterFind;
    std::uint32_t record;  // shown, 1-based
    std::size_t i;
  } cases[] = {{0, 1, 1}, {1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysAfterFind);
    SetUp();
    Mixed();
    dktest::Key('f');
    dktest::Type("sm");
    dktest::Key(13);
    for (int k = 0; k < c.keysAfterFind; ++k) dktest::Key(' ');
    RunToDry();
    EXPECT_TRUE(BrowseShows(c.record, c.i, 3));
    EXPECT_TRUE(ShowsText(16 + 8 * 22, 340, "PRESS KEY FOR NEXT RECORD FOUND", 7));
  }
  // After the last match the browse ends at once on the card it found.
  SetUp();
  Mixed();
  dktest::Key('f');
  dktest::Type("sm");
  dktest::Key(13);
  // The second key reaches record 5, the last match. The browse does not wait there, so the
  // ordinary status line is back.
  dktest::Key(' ');
  dktest::Key(' ');
  RunToDry();
  EXPECT_TRUE(StatusShows(5, 6));
  EXPECT_TRUE(ShowsText(152, 65, "smOKE", 7));
}

TEST_F(PhoneFind, EscEndsTheBrowseAndNoMatchKeepsTheCard) {
  // PgDn has made record 2 current. The empty text finds all six, and Esc on the first leaves
  // record 1; "zz" finds none and record 2 stays; "jo" finds only record 6, so its browse ends
  // without a key.
  struct Case {
    const char* text;
    bool escInBrowse;
    std::uint32_t current;
  } cases[] = {{"", true, 1}, {"zz", false, 2}, {"jo", false, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    Mixed();
    dktest::Ext(ui::kScanPgDn);
    dktest::Key('f');
    dktest::Type(c.text);
    dktest::Key(13);
    if (c.escInBrowse) dktest::Key(27);
    RunToDry();  // the phone book is still open: the browse took the Esc
    EXPECT_TRUE(StatusShows(c.current, 6));
  }
}

TEST_F(PhoneFind, AClickThatReachesTheLastMatchStillCountsAfterFind) {
  Mixed();
  dktest::Key('f');
  dktest::Type("sm");
  dktest::Key(13);
  dktest::Key(' ');
  dktest::Click(610, 5);  // on the ESC corner: the browse shows the last match
  // With the limit at 0, a phone book that was still open would end in kScriptDry, so the -1 below
  // shows that it really closed.
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), -1);  // and the same click then leaves the phone book
}

TEST_F(PhoneFind, FindReadsWholeCardsOnlyToTheEndOfTheFile) {
  // Two whole cards and 100 bytes of a third, 2492 bytes in all. The partial card must not be
  // listed, though its name would match. The second card is empty and still matches the empty
  // text.
  dir.Write("HBPHONE.dat", Card({{1, "Sm"}}) + Card({}) + Card({{1, "sm"}}).substr(0, 100));
  phonebook::phoneCount = 1;  // the scan goes by the file, not by the last count
  phonebook::FindPhoneRecords("");
  EXPECT_EQ(phonebook::matchList, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(PhoneFind, EveryMatchIsKeptPastFiveThousand) {
  dir.Write("HBPHONE.dat", "");
  // Growing the file fills it with zero bytes, so it holds 6000 cards whose fields have length 0,
  // without writing 7 MB by hand.
  std::filesystem::resize_file(dir.path() + "/HBPHONE.dat", 6000 * kCard);
  phonebook::FindPhoneRecords("");
  ASSERT_EQ(phonebook::matchList.size(), 6000u);
  EXPECT_EQ(phonebook::matchList.front(), 0u);
  EXPECT_EQ(phonebook::matchList.back(), 5999u);
}

// Record 2, card B, is copied to the typed number. Leading spaces are accepted, but trailing
// spaces, other characters, 0 and numbers past the last card leave the file alone.
TEST_F(PhoneFind, MoveCopiesTheCardOnlyOverARecordThatExists) {
  const std::string a = Card({{1, "A"}}), b = Card({{1, "B"}, {10, "note"}}), c = Card({{1, "C"}});
  struct Case {
    const char* target;
    char answer;
    // The whole file expected afterwards. The two large numbers are 2^16 + 1 and 2^64 + 1: cut to
    // 16 or 64 bits they would become 1 and overwrite the first card.
    std::string file;
  } cases[] = {
      {"3", 'y', a + b + b},  {"1", 'Y', b + b + c},   {"  3", 'y', a + b + b}, {"2", 'y', a + b + c},
      {"3", 'n', a + b + c},  {"0", 'y', a + b + c},   {"4", 'y', a + b + c},   {"-1", 'y', a + b + c},
      {"abc", 'y', a + b + c}, {"3x", 'y', a + b + c}, {"3 ", 'y', a + b + c},  {"", 'y', a + b + c},
      {"65537", 'y', a + b + c}, {"18446744073709551617", 'y', a + b + c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.target);
    SetUp();
    Cards({a, b, c});
    dktest::Ext(ui::kScanPgDn);
    dktest::Key('m');
    dktest::Type(k.target);
    dktest::Key(13);
    dktest::Key(static_cast<std::uint8_t>(k.answer));
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(File(), k.file);
    EXPECT_TRUE(StatusShows(2, 3));  // the current card stays the same
  }
}

// The question comes even though the file has one card and 9999 does not exist; whether the record
// exists does not decide if the user is asked.
TEST_F(PhoneFind, MoveAsksAboutTheNumberAsTyped) {
  Cards({Card({{1, "A"}})});
  dktest::Key('m');
  dktest::Type(" 9999");
  dktest::Key(13);
  RunToDry();
  EXPECT_TRUE(ShowsText(96, 118, "THIS WILL OVERWRITE RECORD NUMBER", 4, 7));
  // The question takes 33 characters of 8 pixels from x = 96 and so ends at 360. The digits start
  // one column later, behind the typed space.
  EXPECT_TRUE(ShowsText(368, 118, "9999", 4, 14));
  EXPECT_TRUE(ShowsText(405, 118, "CONTINUE [Y/N] ?", 4, 7));
}

// Deleting blanks the card where it is. The others are not moved up, so their record numbers and
// the total of 9 stay the same.
TEST_F(PhoneFind, DeleteEmptiesTheCardInPlaceAndAddFillsItNext) {
  std::vector<std::string> cards;
  for (int i = 1; i <= 9; ++i) cards.push_back(Card({{1, "Card " + std::to_string(i)}, {5, "x"}}));
  Cards(cards);
  for (int i = 0; i < 4; ++i) dktest::Ext(ui::kScanPgDn);
  dktest::Key('d');
  dktest::Key('n');  // refused
  dktest::Key('d');
  dktest::Key(27);  // refused too
  dktest::Key('d');
  dktest::Key('y');
  RunToDry();
  EXPECT_TRUE(StatusShows(5, 9));
  cards[4] = Card({});
  std::string expect;
  for (const std::string& card : cards) expect += card;
  EXPECT_EQ(File(), expect);

  // Resets the phone book's state but leaves HBPHONE.dat in place. Add must then take the blank
  // record 5 and not append a tenth.
  SetUp();
  dktest::Key('a');
  dktest::Type("New");
  dktest::Key(27);
  RunToDry();
  EXPECT_TRUE(StatusShows(5, 9));
  EXPECT_EQ(File().substr(4 * kCard, kCard), Card({{1, "New"}}));
}

// Each L shows the next 20 cards, and L on the last page closes the list. Row 2 of page 2 is
// record 20 + 2 = 22. Row 7 there would be record 27 of 25, so Enter on it changes nothing.
TEST_F(PhoneFind, TheListPagesByTwentyAndEnterPicksTheCardUnderTheBar) {
  std::vector<std::string> cards;
  for (int i = 1; i <= 25; ++i) cards.push_back(Card({{1, "acme " + std::to_string(i)}, {2, "Jo"}}));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;  // 'l', 'D' for Down, 13
    std::uint32_t current;
  } cases[] = {
      {"row 3 of page 1", {'l', 'D', 'D', 13}, 3},
      {"row 2 of page 2", {'l', 'l', 'D', 13}, 22},
      {"an empty row of page 2", {'l', 'l', 'D', 'D', 'D', 'D', 'D', 'D', 13}, 1},
      {"L past the last page", {'l', 'l', 'l'}, 1},
      {"Down stops on row 20", {'l', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D',
                                'D', 'D', 'D', 'D', 'D', 13}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Cards(cards);
    // Starts off row 1 so that the check at the end can tell that the list puts the bar back on
    // the first field.
    phonebook::fieldRow = 5;
    for (std::uint8_t k : c.keys) {
      // 'D' is only a mark for the Down key in these scripts, so they cannot type the letter
      // itself.
      if (k == 'D')
        dktest::Ext(ui::kScanDown);
      else
        dktest::Key(k);
    }
    RunToDry();
    EXPECT_TRUE(StatusShows(c.current, 25));
    EXPECT_EQ(phonebook::fieldRow, 1);
  }
}

TEST_F(PhoneFind, TheListShowsNumbersAndTheFirstTwoFieldsInCapitals) {
  std::vector<std::string> cards;
  for (int i = 1; i <= 25; ++i) cards.push_back(Card({{1, "acme " + std::to_string(i)}, {2, "Jo-x"}}));
  Cards(cards);
  dktest::Key('l');
  RunToDry();
  EXPECT_TRUE(ShowsText(12, 12, " #      COMPANY                    CONTACT", 8));
  EXPECT_TRUE(ShowsText(16, 42, "1", 7));
  EXPECT_TRUE(ShowsText(64, 42, "ACME 1", 7));
  EXPECT_TRUE(ShowsText(296, 42, "JO-X", 7));
  // Rows are 14 pixels apart: row 20 is at y = 42 + 14 * 19 = 308.
  EXPECT_TRUE(ShowsText(16, 42 + 14 * 19, "20", 7));

  SetUp();
  Cards(cards);
  dktest::Key('l');
  // Small and capital L both turn the page.
  dktest::Key('L');
  RunToDry();
  EXPECT_TRUE(ShowsText(64, 42, "ACME 21", 7));
  EXPECT_TRUE(ShowsText(64, 42 + 14 * 4, "ACME 25", 7));
  // Page 2 holds cards 21 to 25, so from its sixth row, y = 112, no text of the first page may be
  // left over.
  EXPECT_FALSE(dktest::AnyPixel(41, 42 + 14 * 5, 629, 319, 0));  // nothing below
}

TEST_F(PhoneFind, ClicksOnTheFormArrowsStepTheCard) {
  struct Case {
    int x, y;
    // The record after the click, starting from 2. The arrows at y = 60 go forward and those at y
    // = 285 go back, on either side of the form. The last two points lie just outside an arrow and
    // must do nothing.
    std::uint32_t current;
  } cases[] = {{580, 60, 3}, {50, 60, 3}, {580, 285, 1}, {50, 285, 1}, {580, 54, 2}, {63, 60, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    SetUp();
    Cards({Card({{1, "A"}}), Card({{1, "B"}}), Card({{1, "C"}})});
    dktest::Ext(ui::kScanPgDn);
    dktest::Click(c.x, c.y);
    RunToDry();
    EXPECT_TRUE(StatusShows(c.current, 3));
  }
}

}  // namespace
