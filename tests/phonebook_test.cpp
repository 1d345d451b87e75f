// The phone book's cards: the file, the form, Add and Update.
#include <cerrno>
#include <filesystem>
#include <string>

#include "phonebook_fixture.h"
#include "platform/host/faults.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "ui/event.h"

namespace {

using dktest::Card;
using dktest::FieldOf;
using dktest::kCard;

// Drives the phone book with scripted keys and checks what reaches HBPHONE.dat and the screen when
// cards are added, updated, deleted and paged through, and when a card cannot be stored. A test
// usually writes the card file, queues its keys and only then calls Run, which works through the
// script; -1 is a normal return, another value the code of a run-time error. Esc inside the form
// ends the entry and stays in the phone book, so more commands may follow. Where the screen is not
// needed, the record routines are called directly, between opening and closing the file.
class PhoneCards : public dktest::PhoneBookTest {};

TEST_F(PhoneCards, AddFillsTheFreeCardThenAppendsAndUpdateEditsInPlace) {
  struct Case {
    int kind;
    const char* firstLabel;
    const char* fourthLabel;
  } cases[] = {{1, " COMPANY", " PHONE"}, {2, " NAME", " ADDRESS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The framework runs SetUp once per test, so the loop repeats it to start each kind afresh.
    SetUp();
    state::Settings.phoneKind = static_cast<std::uint8_t>(c.kind);
    Cards({Card({})});  // a new file: one empty card
    dktest::Key('a');
    dktest::Type("Acme");
    dktest::Key(13);
    dktest::Type("Jones");
    dktest::Key(27);
    dktest::Key('a');
    dktest::Type("Beta");
    // Add starts on stop 1, and three Downs pass 2 and 3 to reach stop 4.
    dktest::Ext(ui::kScanDown);
    dktest::Ext(ui::kScanDown);
    dktest::Ext(ui::kScanDown);
    dktest::Type("555-1234");
    dktest::Key(27);
    dktest::Key('u');
    // Update starts on stop 1 as well, but after PgDn and PgUp the typing lands in field 3.
    dktest::Ext(ui::kScanPgDn);
    dktest::Ext(ui::kScanPgUp);
    dktest::Type("Boss");
    dktest::Key(27);
    EXPECT_EQ(Run(), -1);
    const std::string f = File();
    // One empty card and two Adds make two cards, not three, because the first Add filled the
    // empty one.
    ASSERT_EQ(f.size(), 2 * kCard);
    EXPECT_EQ(f.substr(0, kCard), Card({{1, "Acme"}, {2, "Jones"}}));
    EXPECT_EQ(f.substr(kCard), Card({{1, "Beta"}, {3, "Boss"}, {4, "555-1234"}}));
    // The card shown is the appended one, under the labels of the kind.
    EXPECT_TRUE(StatusShows(2, 2));
    // Only the labels depend on the kind; the same texts sit in fields 1 and 4 either way.
    EXPECT_TRUE(ShowsText(72, 65, c.firstLabel, 7));
    EXPECT_TRUE(ShowsText(72, 104, c.fourthLabel, 7));
    EXPECT_TRUE(ShowsText(152, 65, "Beta", 7));
    EXPECT_TRUE(ShowsText(152, 104, "555-1234", 7));
  }
}

TEST_F(PhoneCards, AnOtherKindDrawsNoLabels) {
  state::Settings.phoneKind = 3;
  Cards({Card({{1, "Acme"}})});
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ShowsText(152, 65, "Acme", 7));
  // The rectangle ends at x 144, left of the card's text at 152, but takes in x 72, where the
  // labels of kinds 1 and 2 start.
  EXPECT_FALSE(dktest::AnyPixel(67, 61, 144, 182, 0));  // the label column is bare
}

TEST_F(PhoneCards, UnchangedStopsKeepTheStoredFieldsByteForByte) {
  std::string card = Card({{1, std::string(80, 'L')}, {2, "abc"}, {10, std::string(70, 'n')}, {16, "last"}});
  // A field begins with its length byte, so offset 4 is the first byte after the three characters
  // of abc.
  card.replace(dktest::FieldOffset(2) + 4, 3, "XYZ");  // bytes after a length mean nothing, and stay
  Cards({card, Card({{1, "Other"}})});
  dktest::Key('u');
  dktest::Key(27);  // Esc at once
  dktest::Key('u');
  // Fifteen Enters lead from stop 1 to stop 16. Passing the long fields 1 and 10 must not cut
  // them, since nothing is typed there.
  for (int stop = 1; stop < 16; ++stop) dktest::Key(13);  // through every stop
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File(), card + Card({{1, "Other"}}));
}

TEST_F(PhoneCards, AChangedLongStopIsCutToWhatTheStopHolds) {
  Cards({Card({{1, std::string(80, 'L')}, {10, std::string(70, 'n')}})});
  dktest::Key('u');
  dktest::Key(8);  // Backspace on the 80 characters the stop shows 51 of
  for (int stop = 1; stop < 10; ++stop) dktest::Key(13);
  dktest::Key('x');  // ignored: the stop of 62 is full
  dktest::Key(8);
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  // 80 characters are cut to the 51 shown, and Backspace takes one more.
  EXPECT_EQ(FieldOf(File(), 0, 1), std::string(50, 'L'));
  // 70 characters are cut to 61, the x finds no room, and Backspace leaves 60.
  EXPECT_EQ(FieldOf(File(), 0, 10), std::string(60, 'n'));
}

TEST_F(PhoneCards, UpStaysOnTheFirstStopAndTheLastStopKeepsItsLine) {
  Cards({Card({})});
  dktest::Key('u');
  // If Up wrapped round to the last stop, the A would land in field 16.
  dktest::Ext(ui::kScanUp);
  dktest::Type("A");
  for (int stop = 1; stop < 16; ++stop) dktest::Key(13);
  dktest::Type("G");
  // On stop 16 neither Enter nor Down leaves the stop or ends the form, so H is added behind G. Up
  // then goes to stop 15.
  dktest::Key(13);
  dktest::Ext(ui::kScanDown);
  dktest::Type("H");
  dktest::Ext(ui::kScanUp);
  dktest::Type("F");
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File(), Card({{1, "A"}, {15, "F"}, {16, "GH"}}));
}

TEST_F(PhoneCards, AddReusesTheFirstCardWithoutNameAndContact) {
  // Card 1 has a name and card 2 a contact, so card 3 is the first with both fields empty,
  // although it holds other data. The wholly empty card 4 comes too late.
  Cards({Card({{1, "Acme"}}), Card({{2, "Smith"}}), Card({{3, "keep"}, {10, "note"}}), Card({})});
  dktest::Key('a');
  dktest::Type("Gamma");
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File().size(), 4 * kCard);
  // The fields 3 and 10 already in the reused card stay; Add does not clear it first.
  EXPECT_EQ(File().substr(2 * kCard, kCard), Card({{1, "Gamma"}, {3, "keep"}, {10, "note"}}));
  EXPECT_TRUE(StatusShows(3, 4));
}

TEST_F(PhoneCards, TheIndexStaysOnCardsThatExist) {
  struct Case {
    const char* name;
    std::size_t cards;
    std::vector<std::uint8_t> scans;
    std::uint32_t shown;
  } cases[] = {
      {"End on an empty file", 0, {ui::kScanEnd}, 1},
      {"PgDn on an empty file", 0, {ui::kScanPgDn, ui::kScanPgDn}, 1},
      {"PgUp on the first card", 3, {ui::kScanPgUp}, 1},
      {"PgDn past the last card", 3, {ui::kScanPgDn, ui::kScanPgDn, ui::kScanPgDn}, 3},
      {"End, then Home", 3, {ui::kScanEnd, ui::kScanHome}, 1},
      {"End, then PgUp", 3, {ui::kScanEnd, ui::kScanPgUp}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Cards(std::vector<std::string>(c.cards, Card({{1, "x"}})));
    for (std::uint8_t scan : c.scans) dktest::Ext(scan);
    EXPECT_EQ(Run(), -1);
    // An empty file stands at card 1 with a count of 0. With three cards, End goes to 3 and PgUp
    // from there to 2, while a third PgDn stays on 3.
    EXPECT_TRUE(StatusShows(c.shown, static_cast<std::uint32_t>(c.cards)));
  }
}

TEST_F(PhoneCards, UpdateAndDeleteOnAnEmptyFileWriteTheFirstCard) {
  Cards({});
  // Neither key may move the index off the first card, or the update would not leave a file of
  // exactly one card.
  dktest::Ext(ui::kScanEnd);
  dktest::Ext(ui::kScanPgDn);
  dktest::Key('u');
  dktest::Type("New");
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File(), Card({{1, "New"}}));

  Cards({});
  dktest::Ext(ui::kScanPgDn);
  dktest::Key('d');
  // The y confirms the delete, which stores an empty card even though the file had none.
  dktest::Key('y');
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File(), Card({}));
}

TEST_F(PhoneCards, TheRecordWriteRefusesAnIndexPastTheCount) {
  const std::string two = Card({{1, "One"}}) + Card({{1, "Two"}});
  Cards({two});
  phonebook::OpenPhoneFile("HBPHONE.dat");
  // Gives the record in memory a text the file lacks, so that a write let through would show in
  // the final comparison.
  phonebook::SetField(phonebook::phoneRecord, 1, "Far");
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { phonebook::WritePhoneRecord(3); }), 100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 100 at WritePhoneRecord.\n");
  phonebook::ClosePhoneFile();
  EXPECT_EQ(File(), two);
}

TEST_F(PhoneCards, MoreThan65535CardsAreReachedAndWritten) {
  // Cut to 16 bits, 65537 would become 1, and End would show the first card.
  const std::uint64_t cards = 65537;
  dir.Write("HBPHONE.dat", "");
  std::filesystem::resize_file(dir.path() + "/HBPHONE.dat", cards * kCard);  // sparse: empty cards
  dktest::Ext(ui::kScanEnd);
  dktest::Key('u');
  dktest::Type("Last");
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(StatusShows(65537, 65537));
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "/HBPHONE.dat"), cards * kCard);
  phonebook::OpenPhoneFile("HBPHONE.dat");
  // Records count from 0 here, so card 65537 is record 65536.
  phonebook::ReadPhoneRecord(65536);
  phonebook::ClosePhoneFile();
  EXPECT_EQ(phonebook::FieldText(phonebook::phoneRecord, 1), "Last");
}

// Six digits and more: the count ends at the status box's end (x 610) and
// the caption keeps its space before it, all within the frame.
TEST_F(PhoneCards, LargeCountsStayInsideTheStatusBox) {
  // Characters are 8 wide, so 570 + 5 * 8, 562 + 6 * 8 and 554 + 7 * 8 all give 610. The caption's
  // 13 characters take 104: from 450 it ends at 554, 16 before the count, and each further digit
  // moves both left by 8.
  const struct {
    std::uint64_t cards;
    int captionX, countX;
  } cases[] = {{99999, 450, 570}, {100000, 442, 562}, {1234567, 434, 554}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    dir.Write("HBPHONE.dat", "");
    std::filesystem::resize_file(dir.path() + "/HBPHONE.dat", c.cards * kCard);  // sparse: empty cards
    dktest::Key(27);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(ShowsText(c.captionX, 340, "TOTAL RECORDS", 7));
    EXPECT_TRUE(ShowsText(c.countX, 340, std::to_string(c.cards), 7));
    EXPECT_LE(c.countX + 8 * static_cast<int>(std::to_string(c.cards).size()), 610);
  }
}

TEST_F(PhoneCards, AddAppendsAtTheLastWholeCardOfAMisalignedFile) {
  const std::string full = Card({{1, "One"}}) + Card({{1, "Two"}});
  // The 100 stray bytes do not count as a card. The third card is written over them, so the file
  // ends on a card border again.
  dir.Write("HBPHONE.dat", full + std::string(100, 'z'));
  dktest::Ext(ui::kScanEnd);
  dktest::Ext(ui::kScanPgDn);  // the partial card cannot be reached
  dktest::Key('a');
  dktest::Type("Three");
  dktest::Key(27);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(File(), full + Card({{1, "Three"}}));
  EXPECT_TRUE(StatusShows(3, 3));
}

TEST_F(PhoneCards, ACardThatCannotBeAddedEndsWithTheRunTimeError) {
  struct Case {
    const char* name;
    bool full;
    int code;
  } cases[] = {{"no HBPHONE.dat", false, 103}, {"a full disk", true, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The file has to exist here, or this case would end like the first one, with 103.
    if (c.full) {
      dir.Write("HBPHONE.dat", "");
      plat::faults::FailOperation(1, ENOSPC);  // the disk is full
    }
    dktest::Key('a');
    dktest::Type("Lost?");
    dktest::Key(27);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), c.code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Runtime error " + std::to_string(c.code) + " at AppendPhoneRecord.\n");
  }
}

}  // namespace
