// The utilities: the check's findings, the repair that moves a cut record's
// bytes to a side file, and the dated backup, on the text screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "companions/datacheck.h"
#include "companions_fixture.h"
#include "exchange_fixtures.h"

namespace fs = std::filesystem;

namespace {

using dktest::CompanionTest;

// One record of 1582 bytes, the size the offsets below count with.
std::string Note(const std::string& heading) { return dktest::NoteBytes(heading); }

// The base SetUp has to come first: dkmake and the check are given no path, so both work on the
// directory it leaves current.
class Utility : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    // A directory as the data-file creator makes it.
    ASSERT_EQ(std::system((std::string(DK_BUILD_DIR) + "/dkmake >/dev/null 2>&1").c_str()), 0);
  }
  // Ends each finding with a newline, so a case can compare the whole report at once. An empty
  // string means no findings, and an unexpected extra finding fails the comparison too.
  std::string Report() {
    std::string all;
    for (const companions::Finding& f : companions::CheckDataDirectory()) all += f.text + "\n";
    return all;
  }
};

// The cases below rely on this: with a fresh directory silent, what they report comes from the
// spoiling alone.
TEST_F(Utility, AFreshDirectoryIsInOrder) { EXPECT_EQ(Report(), ""); }

TEST_F(Utility, EachKindOfFaultIsReported) {
  // `spoil` is a plain function pointer, so the lambdas can capture nothing and get the directory
  // as their argument. Among the cases, an empty first heading passes as a day key while
  // "03/09/94" fails for its leading zeros, and the letter Q has the code 81, which read as a
  // length byte is one more than a heading of 80 can hold.
  struct Case {
    const char* what;
    void (*spoil)(const dktest::ScratchDir&);
    const char* said;
  } cases[] = {
      {"cut tail", [](const dktest::ScratchDir& d) { d.Write("HAPPOINT.dat", Note("3/9/94") + std::string(700, 'z')); },
       "HAPPOINT.DAT: 700 BYTES AFTER RECORD 1 ARE A CUT RECORD\n"},
      {"day key",
       [](const dktest::ScratchDir& d) { d.Write("HAPPOINT.dat", Note("") + Note("hello") + Note("03/09/94")); },
       "HAPPOINT.DAT RECORD 2 IS NOT A DAY KEY: \"hello\"\nHAPPOINT.DAT RECORD 3 IS NOT A DAY KEY: \"03/09/94\"\n"},
      {"planner key", [](const dktest::ScratchDir& d) { d.Write("HDAILY.dat", std::string(1458, 'Q')); },
       "HDAILY.DAT RECORD 1 HAS A HEADING LENGTH OF 81\n"},
      {"due date",
       [](const dktest::ScratchDir& d) {
         // The second record starts at byte 1582, so its date starts at 1582 + 81 + 1490 = 3153.
         // Month 13 and day 99 make eight digits that are no date.
         std::string todo = Note("") + Note("Pay");
         todo.replace(1582 + 81 + 1490, 8, "19941399");
         d.Write("TODO.LST", todo);
       },
       "TODO.LST RECORD 2 HAS A DUE DATE THAT IS NO DATE: \"Pay\"\n"},
      {"journal", [](const dktest::ScratchDir& d) { d.Write("JOURNAL.inf", Note("3/9/94 Walk") + Note("Walk")); },
       "JOURNAL.INF RECORD 2 DOES NOT BEGIN WITH A DAY KEY: \"Walk\"\n"},
      {"temporary", [](const dktest::ScratchDir& d) { d.Write(".dkward-new-AbC123", "half"); },
       ".DKWARD-NEW-ABC123 WAS LEFT BY AN INTERRUPTED SAVE; NO DATA FILE USES IT\n"},
      {"journal of a save", [](const dktest::ScratchDir& d) { d.Write(".HAPPOINT.dat-journal", "DKJOURN1"); },
       ".HAPPOINT.DAT-JOURNAL: A SAVE DID NOT END; THE ORGANIZER'S NEXT START PUTS ITS OLD RECORDS BACK\n"},
      {"two spellings", [](const dktest::ScratchDir& d) { d.Write("hnote.DAT", Note("")); },
       "SPELLED 2 WAYS: Hnote.dat hnote.DAT; ONLY Hnote.dat IS USED\n"},
      {"missing", [](const dktest::ScratchDir& d) { fs::remove(d.path() + "/INFO.inf"); },
       "INFO.INF IS MISSING: THE ORGANIZER MAKES IT AT ITS NEXT START\n"},
      {"short settings", [](const dktest::ScratchDir& d) { d.Write("DKWARD.cfg", "1\r\n0\r\n"); },
       "DKWARD.CFG HAS 2 OF ITS 19 LINES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own directory, made before dkmake fills it, so one case's damage cannot
    // show up in the next report.
    dktest::ScratchDir fresh;
    ASSERT_EQ(std::system((std::string(DK_BUILD_DIR) + "/dkmake >/dev/null 2>&1").c_str()), 0);
    c.spoil(fresh);
    EXPECT_EQ(Report(), c.said);
  }
}

// The keys, waits and snapshots are queued first and played when Run starts the program; Shot(n)
// is then the screen at the nth Snap, counted from 0. Each Wait holds the next key back until its
// prompt is on the screen.
TEST_F(Utility, TheRepairKeepsEveryByteAndTheBackupIsDated) {
  const std::string whole = Note("3/9/94") + Note("3/10/94");
  dir.Write("HAPPOINT.dat", whole + std::string(700, 'z'));
  // This takes the first side file name, so the repair has to choose .CU2 and leave these bytes
  // alone.
  dir.Write("HAPPOINT.dat.CUT", "an older side file");
  fs::create_directory(dir.path() + "/safe");
  fs::create_directory(dir.path() + "/safe/DESKWARD-1994-03-09");
  // The backup prompt offers a directory taken from HOME; the bare Return below accepts it.
  env.Set("HOME", dir.path() + "/safe");
  Wait("A CUT RECORD");
  Snap();
  Type("r");
  Wait("SIDE FILES [Y/N] ?");
  Type("y");
  Wait("CUT BYTES MOVED");
  Snap();
  Type("b");
  Wait("BACKUP INTO WHICH DIRECTORY?");
  Type("\r");
  Wait("COPIED TO");
  Snap();
  Esc();
  Run("utility.exe");
  EXPECT_TRUE(Shot(0).Shows("HAPPOINT.DAT: 700 BYTES AFTER RECORD 2 ARE A CUT RECORD"));
  EXPECT_TRUE(Shot(1).Shows("HAPPOINT.DAT: 700 CUT BYTES MOVED TO HAPPOINT.dat.CU2"));
  // The data file is cut back to its two whole records, and the 700 bytes removed are all in the
  // side file: nothing is lost between them.
  EXPECT_EQ(dir.Read("HAPPOINT.dat"), whole);
  EXPECT_EQ(dir.Read("HAPPOINT.dat.CU2"), std::string(700, 'z'));
  EXPECT_EQ(dir.Read("HAPPOINT.dat.CUT"), "an older side file");
  // The day's name was taken: the backup goes to the next.
  const std::string backup = dir.path() + "/safe/DESKWARD-1994-03-09-2";
  EXPECT_TRUE(Shot(2).Shows("11 FILE(S) COPIED TO " + backup)) << Shot(2).Row(3);
  // The backup was made after the repair, so it holds the shortened file.
  EXPECT_EQ(dir.Read("safe/DESKWARD-1994-03-09-2/HAPPOINT.dat"), whole);
  EXPECT_EQ(dir.Read("safe/DESKWARD-1994-03-09-2/DKWARD.cfg"), dir.Read("DKWARD.cfg"));
  // The directory already bearing the day's name must not be filled or merged into.
  EXPECT_TRUE(fs::is_empty(dir.path() + "/safe/DESKWARD-1994-03-09"));
}

}  // namespace
