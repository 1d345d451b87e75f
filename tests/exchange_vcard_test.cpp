// vCard export and import of the phone book, and the content-line format.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/vcard.h"
#include "exchange/vformat.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/core/cp437.h"
#include "platform/host/faults.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "vcard_reader_reference.h"

namespace {

std::string Card(const std::vector<std::string>& fields) { return dktest::CardBytes(fields); }

// In the business layout the fields are company, name, title, phone, fax, street, city, state, zip
// and then the note lines. The semicolon and the comma have to be escaped on export, and the empty
// field is a blank line inside the note that must survive.
const std::vector<std::string> kAcme = {"Acme; Inc.", "Jane Doe", "CEO", "555-1234", "555-9999", "1 Main St",
                                        "Springfield", "IL", "62701", "first note", "", "third, note"};
// The literal is split because a hex escape takes in every hex digit after it, and the c of
// "ckerei" is one.
const std::vector<std::string> kBakery = {"B\x84" "ckerei", "Hans"};

// Every test starts with a business book of three records whose middle one is empty. Tests that
// need another layout or book call Kind or write the file again.
class VcardTest : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Kind(1);
    // The empty record in the middle is a free one: export passes over it, and import fills it
    // before it adds records at the end.
    dir.Write("HBPHONE.dat", Card(kAcme) + Card({}) + Card(kBakery));
  }
  // Writes the whole configuration anew with the card layout in its sixteenth line: 1 is business,
  // 2 is personal. The book's bytes stay as they are and are merely read in another field order.
  void Kind(int kind) {
    std::string cfg = "1\r\n1\r\n\r\n\r\n0\r\n\r\n1\r\n1\r\n0\r\n7\r\n0\r\n3\r\n3\r\n0\r\n0\r\n" +
                      std::to_string(kind) + "\r\n6\r\n0\r\n2\r\n";
    dir.Write("DKWARD.cfg", cfg);
  }
  // A member because it needs the scratch directory, and a function of its own because a failed
  // ASSERT leaves just the function it stands in: the other text is still tried.
  void ImportFailingAtEachWrite(const std::string& vcf);
};

TEST_F(VcardTest, BusinessCardsMapToOrgTitleWorkPhoneFaxAddressAndNotes) {
  const exchange::VcardExport e = exchange::ExportCards();
  EXPECT_EQ(e.cards, 2);
  // The UIDs count records, not cards: the empty record 1 is passed over, yet the second card is
  // hbphone-2. Empty fields give no property at all, so the bakery has neither TITLE nor TEL.
  EXPECT_EQ(e.vcf,
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:hbphone-0@deskward\r\nFN:Jane Doe\r\nORG:Acme\\; Inc.\r\n"
            "TITLE:CEO\r\nTEL;TYPE=work,voice:555-1234\r\nTEL;TYPE=work,fax:555-9999\r\n"
            "ADR;TYPE=work:;;1 Main St;Springfield;IL;62701;\r\nNOTE:first note\\n\\nthird\\, note\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:hbphone-2@deskward\r\nFN:Hans\r\nORG:B\xc3\xa4" "ckerei\r\nEND:VCARD\r\n");
}

TEST_F(VcardTest, PersonalCardsMapToNameHomeAndWorkPhoneAddressAndNotes) {
  Kind(2);
  // The personal layout starts with the name, home phone and work phone, and its notes begin at
  // field 8 instead of 10. The blank ninth field becomes the doubled newline in NOTE.
  dir.Write("HBPHONE.dat", Card({"Ann", "555-1", "555-2", "2 Elm", "Rome", "NY", "13440", "likes tea", "", "n1"}));
  EXPECT_EQ(exchange::ExportCards().vcf,
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:hbphone-0@deskward\r\nFN:Ann\r\nTEL;TYPE=home,voice:555-1\r\n"
            "TEL;TYPE=work,voice:555-2\r\nADR;TYPE=home:;;2 Elm;Rome;NY;13440;\r\nNOTE:likes tea\\n\\nn1\r\n"
            "END:VCARD\r\n");
}

TEST_F(VcardTest, ExportThenImportIntoAFreshBookGivesTheSameRecords) {
  // The same records go through both layouts. What is a company in one is a name in the other, so
  // each layout must bring its own fields back to where they came from.
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    Kind(kind);
    // The last card holds its first field alone (a company, or a name).
    const std::string book = Card(kAcme) + Card({}) + Card(kBakery) + Card({"Solo Works"});
    dir.Write("HBPHONE.dat", book);
    const std::string vcf = exchange::ExportCards().vcf;
    // A fresh book is one empty record, not an empty file. The first imported card has to fill it,
    // or the result would begin with a blank record.
    dir.Write("HBPHONE.dat", Card({}));  // as the data-file creator makes it
    const exchange::VcardImport i = exchange::ImportCards(vcf, false);
    EXPECT_EQ(i.added, 3);
    EXPECT_TRUE(i.problems.empty());
    // The free record is not exported, so the cards close up: the bakery moves from record 2 to
    // record 1.
    EXPECT_EQ(dir.Read("HBPHONE.dat"), Card(kAcme) + Card(kBakery) + Card({"Solo Works"}));
  }
}

TEST_F(VcardTest, ImportSkipsCardsPresentFillsFreeRecordsAndReportsWhatDoesNotFit) {
  // The first card matches record 0 although its ORG has a second part, Sales. The second has bare
  // line feeds, a folded FN that joins to "NewPerson" because the fold's space is dropped, and a
  // grouped TEL. The third has types without TYPE= and a euro sign, which code page 437 lacks.
  const std::string vcf =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jane Doe\r\nORG:Acme\\; Inc.;Sales\r\nEND:VCARD\r\n"  // present
      "BEGIN:VCARD\nVERSION:3.0\nFN:New\n Person\nTEL;TYPE=WORK:1\nTEL;TYPE=CELL:2\nitem1.TEL;TYPE=FAX:3\n"
      "NOTE:" + std::string(75, 'x') + "\\n2\\n3\\n4\\n5\\n6\\n7\\n8\nEND:VCARD\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Old \xe2\x82\xac\r\nTEL;WORK;VOICE:4\r\nEND:VCARD\r\n";
  const exchange::VcardImport i = exchange::ImportCards(vcf, false);
  EXPECT_EQ(i.added, 2);
  EXPECT_EQ(i.skipped, 1);
  ASSERT_EQ(i.problems.size(), 3u);
  // Field 10 is the first note line of the business layout. The 75 letters are cut to 70, and the
  // cut is reported, not passed over.
  EXPECT_EQ(i.problems[0], "field 10 of \"NewPerson\" was cut to 70 characters");
  // Fields 10 to 16 hold seven note lines. The long line and "2" to "7" use them up, leaving no
  // room for "8" or for the cell number.
  EXPECT_EQ(i.problems[1], "the note lines of \"NewPerson\" had no room for NOTE past its line 7, Cell; left out");
  EXPECT_EQ(i.problems[2], "1 character(s) of \"Old ?\" with no code page 437 form shown as ?");
  const std::string book = dir.Read("HBPHONE.dat");
  // Three records became four: NewPerson took the free record 1, and the last card was added at
  // the end as record 3.
  ASSERT_EQ(book.size(), 4u * phonebook::kPhoneRecordSize);
  EXPECT_EQ(book.substr(phonebook::kPhoneRecordSize, phonebook::kPhoneRecordSize),
            Card({"", "NewPerson", "", "1", "3", "", "", "", "", std::string(70, 'x'), "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(book.substr(3 * phonebook::kPhoneRecordSize), Card({"", "Old ?", "", "4"}));
  // Imported again, every card is present: nothing is added and nothing of them is told.
  const exchange::VcardImport again = exchange::ImportCards(vcf, false);
  EXPECT_EQ(again.added, 0);
  // The cards are recognised although the book holds a shortened note for one and a question mark
  // for the other.
  EXPECT_EQ(again.skipped, 3);
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(dir.Read("HBPHONE.dat"), book);
}

// Past the free records the cards are added a run at a time: a write that
// fails at any operation leaves the book with whole cards only, and the list
// of what was added names exactly the cards that are in it.
// Four cards are read as they are taken; 4,000 (a file of over a megabyte)
// are read on a thread of their own, a batch ahead, across several runs.
TEST_F(VcardTest, AFailedWriteListsExactlyTheCardsInTheBook) {
  std::string few, many;
  for (const char* name : {"Ann", "Bob", "Cy", "Di"})
    few += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + std::string(name) + "\r\nEND:VCARD\r\n";
  // Each card takes a little over 270 bytes, which makes about 1.1 million in all. The check below
  // keeps the text above a megabyte, so that shortening the cards can't quietly take the large
  // case out of the test.
  for (int n = 0; n < 4000; ++n)
    many += "BEGIN:VCARD\r\nFN:Card " + std::to_string(n) + "\r\nNOTE:" + std::string(230, 'n') + "\r\nEND:VCARD\r\n";
  ASSERT_GT(many.size(), std::size_t{1} << 20);
  for (const std::string& vcf : {few, many}) ImportFailingAtEachWrite(vcf);
}

// Imports once without a fault to count the file operations, then repeats the import with each of
// them failing in turn. After every failure the names in the book are compared, in order, with the
// names the import says it added.
void VcardTest::ImportFailingAtEachWrite(const std::string& vcf) {
  // The first card is written into an existing record and the others past the end, so failures hit
  // both ways of writing.
  const std::string before = Card(kAcme) + Card({});  // one free record, then the end
  dir.Write("HBPHONE.dat", before);
  plat::faults::Clear();
  const int cards = exchange::ImportCards(vcf, false).added;
  // The count comes from the undisturbed import above, so the loop is as long as the import has
  // operations, even when the way it writes is changed.
  const int operations = plat::faults::OperationsSeen();
  SCOPED_TRACE(testing::Message() << cards << " cards");
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE(testing::Message() << "operation " << k << " of " << operations << " fails");
    dir.Write("HBPHONE.dat", before);
    // Armed after the book is restored and cleared before it is read back, so the fault falls
    // within the import itself.
    plat::faults::FailOperation(k, ENOSPC);
    const exchange::VcardImport i = exchange::ImportCards(vcf, false);
    plat::faults::Clear();
    EXPECT_FALSE(i.failure.empty());
    const std::string book = dir.Read("HBPHONE.dat");
    // A size that is no multiple of the record size would mean that part of a card was left
    // behind. It must hold before the loop below reads whole records.
    ASSERT_EQ(book.size() % phonebook::kPhoneRecordSize, 0u);
    std::vector<std::string> inBook, listed;
    // Starts at record 1, since record 0 held its card before the import and is not in the list of
    // additions.
    for (std::size_t at = phonebook::kPhoneRecordSize; at < book.size(); at += phonebook::kPhoneRecordSize) {
      // Decodes into the phone book's shared record, which each pass overwrites; the name is
      // therefore copied out before the next one.
      phonebook::DecodePhone(reinterpret_cast<const std::uint8_t*>(book.data() + at), phonebook::phoneRecord);
      // Field 2 is the name in the business layout. A record still free has none and is left out.
      const std::string name = phonebook::FieldText(phonebook::phoneRecord, 2);
      if (!name.empty()) inBook.push_back(name);
    }
    // A line of changes reads "added Ann"; without the leading word the bare name can be compared
    // with the book's.
    for (const std::string& c : i.changes) listed.push_back(c.substr(std::string("added ").size()));
    EXPECT_EQ(inBook, listed);
    EXPECT_EQ(i.added, static_cast<int>(listed.size()));
  }
}

TEST_F(VcardTest, CardsAsOtherProgramsWriteThem) {
  const std::string khard = dir.Read(std::string(DK_SOURCE_DIR) + "/tests/data/exchange/work-cell-email.vcf");
  // Each case gives one card and the whole record expected from it. What has no field of its own
  // goes to the note lines with a label: the personal layout has no company field, so it gets
  // "Organization: Example Ltd", and the cell number goes to its home phone field, where the
  // business layout writes a "Cell:" line.
  struct Case {
    const char* name;
    int kind;
    std::string vcf;
    std::vector<std::string> fields;
  } cases[] = {
      {"extra phones and email, business", 1, khard,
       {"Example Ltd", "Erika Muster", "", "+49 30 1234", "", "", "", "", "", "Cell: +49 170 5678",
        "Email: erika@example.org"}},
      {"extra phones and email, personal", 2, khard,
       {"Erika Muster", "+49 170 5678", "+49 30 1234", "", "", "", "", "Organization: Example Ltd",
        "Email: erika@example.org"}},
      {"vCard 2.1 quoted-printable, soft break, Latin-1, N without FN", 1,
       dir.Read(std::string(DK_SOURCE_DIR) + "/tests/data/exchange/qp21.vcf"),
       {"", "J\x81rgen M\x81ller", "", "555-0100", "", "Stra\xe1" "e 1", "K\x94ln", "", "50667", "first line",
        "second line"}},
      {"a byte order mark and CR line ends", 1, "\xEF\xBB\xBF" "BEGIN:VCARD\rVERSION:3.0\rFN:Bom\rTEL:1\rEND:VCARD\r",
       {"", "Bom", "", "1"}},
      {"BEGIN with a trailing space", 1, "BEGIN:VCARD \r\nFN:Space\r\nEND:VCARD \r\n", {"", "Space"}},
      {"N without FN, personal", 2, "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;Q.;Dr.;Jr.\nEND:VCARD\n",
       {"Dr. John Q. Doe Jr."}},
      {"birthday, nickname, URL and a second address in the card's order", 2,
       "BEGIN:VCARD\nFN:Kim\nBDAY:1990-04-01\nADR;TYPE=home:;;1 A St;Town;;;\nNICKNAME:K\nADR;TYPE=work:;;2 B "
       "St;City;;;\nURL:https://k.example\nEND:VCARD\n",
       {"Kim", "", "", "1 A St", "Town", "", "", "Birthday: 1990-04-01", "Nickname: K", "Address: 2 B St, City",
        "URL: https://k.example"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kind(c.kind);
    // An empty file rather than an empty record: the one card added must then be the entire file,
    // which the last check relies on.
    dir.Write("HBPHONE.dat", "");
    const exchange::VcardImport i = exchange::ImportCards(c.vcf, false);
    EXPECT_EQ(i.added, 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(i.problems.empty()) << i.problems.front();
    EXPECT_EQ(dir.Read("HBPHONE.dat"), Card(c.fields));
  }
}

TEST_F(VcardTest, WhatFindsNoFreeNoteLineIsNamed) {
  // Six note lines leave one of the seven fields free. The first address takes it, and the other
  // two and the URL are reported by label, one entry for each property left out.
  std::string vcf = "BEGIN:VCARD\nFN:Many\nNOTE:n1\\nn2\\nn3\\nn4\\nn5\\nn6\n";
  for (const char* mail : {"a@x", "b@x", "c@x"}) vcf += std::string("EMAIL:") + mail + "\n";
  vcf += "URL:u\nEND:VCARD\n";
  const exchange::VcardImport i = exchange::ImportCards(vcf, false);
  EXPECT_EQ(i.problems, std::vector<std::string>{"the note lines of \"Many\" had no room for Email, Email, URL; left out"});
  // Looks at record 1, the free one between the fixture's two cards.
  EXPECT_EQ(dir.Read("HBPHONE.dat").substr(phonebook::kPhoneRecordSize, phonebook::kPhoneRecordSize),
            Card({"", "Many", "", "", "", "", "", "", "", "n1", "n2", "n3", "n4", "n5", "n6", "Email: a@x"}));
}

TEST_F(VcardTest, DryRunWritesNothing) {
  const std::string before = dir.Read("HBPHONE.dat");
  // The second argument asks for a dry run: the change is worded "would add", and the book must
  // keep its bytes.
  const exchange::VcardImport i = exchange::ImportCards("BEGIN:VCARD\r\nFN:Z\r\nEND:VCARD\r\n", true);
  ASSERT_EQ(i.changes.size(), 1u);
  EXPECT_EQ(i.changes[0], "would add Z");
  EXPECT_EQ(dir.Read("HBPHONE.dat"), before);
}

TEST(VcardFormat, FoldsAt75OctetsNeverInsideACharacter) {
  // 75 octets stay one line; the 76th goes on a folded one.
  EXPECT_EQ(exchange::ContentLine("NOTE", {std::string(70, 'b')}), "NOTE:" + std::string(70, 'b') + "\r\n");
  // "NOTE:" is five octets, so 70 letters make exactly 75. The 71st letter moves to a new line
  // behind one space, which marks the continuation.
  EXPECT_EQ(exchange::ContentLine("NOTE", {std::string(71, 'b')}), "NOTE:" + std::string(70, 'b') + "\r\n b\r\n");
  // The five octets of the name and the 70 letters fill the first line; the three two-byte
  // characters follow whole on the second.
  const std::string line = exchange::ContentLine("NOTE", {std::string(70, 'a') + "\xc3\xa4\xc3\xa4\xc3\xa4"});
  EXPECT_EQ(line, "NOTE:" + std::string(70, 'a') + "\r\n \xc3\xa4\xc3\xa4\xc3\xa4\r\n");
  const auto cards = exchange::ParseVCards("BEGIN:VCARD\r\n" + line + "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  // Reading removes the line end and the one space behind it, so the value comes back without a
  // gap.
  EXPECT_EQ(cards[0].Find("NOTE")->components[0], std::string(70, 'a') + "\xc3\xa4\xc3\xa4\xc3\xa4");
}

TEST(VcardFormat, ALineEndOrAStrayByteInAValueReadsBackAsWritten) {
  // A lone CR and CR LF are written as the escaped newline; a Latin-1 byte is
  // no UTF-8 character that could carry the ';' after it past its escape.
  const auto cards = exchange::ParseVCards("BEGIN:VCARD\r\n" +
                                           exchange::ContentLine("NOTE", {"a\rb\r\nc", "K\xf6ln;x"}) + "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  ASSERT_EQ(cards[0].properties.size(), 1u);
  // Two components show that the plain semicolon separates while the escaped one stays text. The
  // extra parentheses are needed because the preprocessor would split the macro's arguments at the
  // commas within the braces.
  EXPECT_EQ(cards[0].properties[0].components, (std::vector<std::string>{"a\nb\nc", "K\xf6ln;x"}));
}

TEST(VcardFormat, ParametersGroupsAndEscapes) {
  const auto cards = exchange::ParseVCards(
      "BEGIN:VCARD\nitem2.ADR;TYPE=\"home,pref\";LABEL=\"a:b;c\":;;1 \\; 2;Town\\, X;;;\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  // The group prefix "item2." must not hinder the search by name. The colon and semicolon inside
  // the quoted LABEL must not end the parameters, or the address would start in the wrong place.
  const exchange::VProperty* adr = cards[0].Find("ADR");
  // An ASSERT, because the next lines use the pointer.
  ASSERT_NE(adr, nullptr);
  EXPECT_EQ(adr->types, (std::vector<std::string>{"home", "pref"}));
  // Empty parts are kept, so the street is still third and the town fourth of the seven.
  EXPECT_EQ(adr->components, (std::vector<std::string>{"", "", "1 ; 2", "Town, X", "", "", ""}));
}

// Fields that are printable ASCII go into the book as they are; the test
// looks at eight bytes at a time, so every byte is tried at every place of a
// text longer than two such words.
TEST(VcardFormat, PrintableAsciiIsToldForEveryByteAtEveryPlace) {
  EXPECT_TRUE(plat::PrintableAscii(""));
  for (int byte = 0; byte < 256; ++byte)
    for (std::size_t at = 0; at < 17; ++at) {
      // Seventeen is two words of eight and one byte over, so the tail that fills no word is tried
      // as well.
      std::string text(17, 'a');
      text[at] = static_cast<char>(byte);
      // One byte among letters decides the result: a space, 20 hex, is the lowest that passes, and
      // 7E the highest, since 7F is a control character.
      ASSERT_EQ(plat::PrintableAscii(text), byte >= 0x20 && byte < 0x7F) << byte << " at " << at;
    }
}

// The reader in use against the first, line-by-line one: the same cards,
// property for property, for texts that take each of its paths (folds, soft
// breaks, quotes, groups, escapes, charsets, line ends of every kind, cards
// cut short) and for the kept vCard files.
TEST(VcardFormat, EveryTextReadsAsTheFirstReaderReadsIt) {
  const char* const texts[] = {
      "",
      "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n",
      "\xEF\xBB\xBF" "begin:vcard \nfn:B\nend:VCARD\t\n",
      "BEGIN:VCARD\rFN:lone CR\rNOTE:a\r\n b\rEND:VCARD\r",
      "BEGIN:VCARD\nNOTE:folded\n  with a space\n\tand a tab\nEND:VCARD\n",
      " BEGIN:VCARD\nFN:a continuation with nothing before\n",
      "BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:soft=\nbreak =3D=0D=0Aend=\n\nFN:x\nEND:VCARD\n",
      "BEGIN:VCARD\nNOTE;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:K=F6ln\nTEL;WORK;FAX:1\nEND:VCARD\n",
      "BEGIN:VCARD\nNOTE;charset=latin1;CHARSET=utf-8:K\xf6ln\nN;CHARSET=windows-1252:\xe9\nEND:VCARD\n",
      "BEGIN:VCARD\nitem1.TEL;type=\"CELL,voice\";x=\"a:b;c\":+1\nA.B.EMAIL;TYPE=a\\,b,c:e\nEND:VCARD\n",
      "BEGIN:VCARD\nADR;TYPE=:;;1 \\; 2;Town\\, X;;;\nNOTE:a\\nb\\Nc\\\\d\\\nEND:VCARD\n",
      "BEGIN:VCARD\nno colon here\n:no name\nFN;\"quoted:name\":v\n\"\";TYPE=\"\":w\nEND:VCARD\n",
      "BEGIN:VCARD\nFN:first, never ended\nBEGIN:VCARD\nFN:second\nEND:VCARD\nFN:outside\n",
      "END:VCARD\nFN:before any card\nBEGIN:VCARD\nBEGIN:VCALENDAR\nEND:VCARD\nBEGIN:VCARD\n",
      "BEGIN:VCARD\nNOTE:a=\nNOTE;ENCODING=QUOTED-PRINTABLE:=\n=\n\nEND:VCARD",
  };
  // The failing text is printed with each check, as the texts have no names. A failed ASSERT
  // leaves the lambda alone, and the loop goes on to the next text.
  const auto same = [](const std::string& text) {
    const std::vector<exchange::VCard> got = exchange::ParseVCards(text);
    const std::vector<exchange::VCard> want = reference::ParseVCards(text);
    // The sizes are checked first because the loops below index both results with the same
    // numbers.
    ASSERT_EQ(got.size(), want.size()) << text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].properties.size(), want[i].properties.size()) << text;
      for (std::size_t k = 0; k < got[i].properties.size(); ++k) {
        const exchange::VProperty& g = got[i].properties[k];
        const exchange::VProperty& w = want[i].properties[k];
        EXPECT_EQ(g.name, w.name) << text;
        EXPECT_EQ(g.types, w.types) << text;
        EXPECT_EQ(g.components, w.components) << text;
      }
    }
  };
  for (const char* text : texts) same(text);
  same(std::string("BEGIN:VCARD\nFN:a\0b\nEND:VCARD\n", 24));
  for (const char* name : {"qp21.vcf", "work-cell-email.vcf"}) {
    // Opened as binary, so the line ends reach both readers as they are in the file.
    std::ifstream in(std::string(DK_SOURCE_DIR) + "/tests/data/exchange/" + name, std::ios::binary);
    same(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

}  // namespace
