// The phone book's print menu: one job per command, failures shown in a box.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "envguard.h"
#include "phonebook_fixture.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "ui/event.h"

namespace {

using dktest::Card;

const std::string kRule = std::string(71, '-') + "\r\n";

class PhonePrint : public dktest::PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    Cards({Card({{1, "Acme"}, {2, "Jones"}, {3, "Boss"}, {4, "555"}, {5, "556"}, {6, "1 Main St"}, {7, "Town"},
                 {8, "ST"}, {9, "12345"}, {10, "never printed"}}),
           Card({{1, "Beta"}, {4, "777"}, {6, "Road"}})});
  }
  void TearDown() override {
    plat::ReloadConfig();
    PhoneBookTest::TearDown();
  }
  void Target(const std::string& lpt1) {
    env.Set("DKWARD_LPT1", lpt1);
    plat::ReloadConfig();
  }
  // A stand-in print command: each job is added to jobs.txt, then "<END>".
  void JobScript(int status) const {
    dir.Write("lp.sh", "#!/bin/sh\ncat >> " + dir.path() + "/jobs.txt\necho '<END>' >> " + dir.path() +
                           "/jobs.txt\nexit " + std::to_string(status) + "\n");
    chmod((dir.path() + "/lp.sh").c_str(), 0755);
  }
  static void Menu(int downs) {
    dktest::Key('p');
    for (int i = 0; i < downs; ++i) dktest::Ext(ui::kScanDown);
    dktest::Key(13);
  }
  static void RunToDry() {
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
  }
  // The menu's bar stands on item 1-3.
  static bool BarOn(int item) { return dktest::Pixel(302, 44 + 14 * (item - 1)) == 4; }

  dktest::EnvGuard env;
};

const std::string kCurrent = kRule + "Acme\r\nJones\r\nBoss\r\n555 556 1 Main St\r\nTown\r\nST\r\n12345\r\n";
const std::string kListed = kRule + "Acme\r\nJones\r\nBoss\r\n 555 5561 Main St\r\nTown\r\nST\r\n12345\r\n" +
                            kRule + "Beta\r\n\r\n\r\n 777 Road\r\n\r\n\r\n\r\n";

TEST_F(PhonePrint, EachPrintCommandIsOneJob) {
  JobScript(0);
  Target("command:" + dir.path() + "/lp.sh");
  Menu(1);  // print current record
  Menu(0);  // leaves the menu through EXIT MENU
  Menu(2);  // print list
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(dir.Read("jobs.txt"), kCurrent + "<END>\n" + kListed + "<END>\n");
}

TEST_F(PhonePrint, ToAFileTheBarStopsOnPrintListAndComesBackThere) {
  Target("file:" + dir.path() + "/lpt1.txt");
  Menu(5);  // Down past the last item does nothing
  RunToDry();
  EXPECT_EQ(dir.Read("lpt1.txt"), kListed);
  EXPECT_TRUE(BarOn(3));
  EXPECT_TRUE(ShowsText(304, 70, " PRINT LIST", 7));
}

TEST_F(PhonePrint, AFailedJobShowsThePrinterBoxAndTheMenuComesBack) {
  for (int downs : {1, 2}) {
    SCOPED_TRACE(downs);
    SetUp();
    JobScript(1);
    Target("command:" + dir.path() + "/lp.sh");
    Menu(downs);
    RunToDry();  // the box waits for a key
    EXPECT_TRUE(ShowsText(200, 110, " PRINTER ERROR - CHECK PRINTER. ", 7, 4));

    SetUp();
    JobScript(1);
    Target("command:" + dir.path() + "/lp.sh");
    Menu(downs);
    dktest::Key(' ');
    RunToDry();  // back in the menu, not ended
    EXPECT_TRUE(BarOn(downs + 1));
    EXPECT_TRUE(ShowsText(304, 56, " PRINT CURRENT RECORD", 7));
    EXPECT_FALSE(ShowsText(200, 110, " PRINTER ERROR - CHECK PRINTER. ", 7, 4));
  }
}

TEST_F(PhonePrint, APrinterThatIsNotReadyLeavesTheMenuAndPrintsNothing) {
  Target("file:" + dir.path() + "/no-dir/lpt1.txt");
  Menu(2);
  dktest::Key(' ');  // the printer box's key
  dktest::Key(13);   // the menu is gone: Enter on the card does nothing
  RunToDry();
  EXPECT_FALSE(dir.Exists("no-dir"));
  EXPECT_FALSE(BarOn(3));
  EXPECT_TRUE(StatusShows(1, 2));
}

// Run once in CI by .ci/cups-test.sh, against a real scheduler with a PDF
// queue as the default destination; the script reads the cards in the PDF.
TEST_F(PhonePrint, TheDefaultTargetPrintsTheListThroughCups) {
  if (std::getenv("DKWARD_CUPS_TEST") == nullptr) GTEST_SKIP() << "needs the CUPS set-up of .ci/cups-test.sh";
  env.Set("DKWARD_LPT1", std::nullopt);
  plat::ReloadConfig();
  Menu(2);
  RunToDry();
  EXPECT_FALSE(ShowsText(200, 110, " PRINTER ERROR - CHECK PRINTER. ", 7, 4));
  EXPECT_TRUE(BarOn(3));
}

}  // namespace
