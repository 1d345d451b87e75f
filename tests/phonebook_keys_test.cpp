// The phone book's keys that leave it: other programs, the planner, Esc.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "envguard.h"
#include "phonebook_fixture.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "state/settings.h"
#include "ui/event.h"
#include "ui/help.h"

namespace {

using dktest::Card;

class PhoneKeys : public dktest::PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    std::filesystem::create_directory(dir.path() + "/bin");
    env.Set("PATH", dir.path() + "/bin");
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
    plat::ReloadConfig();
    std::string cfg;
    for (const char* line : {"1", "0", "", " ", "0", "", "11", "2", "0", "7", "0", "7", "8", "0", "4", "1", "6",
                             "1", "17"})
      cfg += std::string(line) + "\r\n";
    dir.Write("DKWARD.cfg", cfg);
    Cards({Card({{1, "Acme"}})});
  }
  void TearDown() override {
    PhoneBookTest::TearDown();
    plat::ReloadConfig();
  }
  // A program that notes its name and arguments in run.log.
  void Program(const std::string& path) const {
    dir.Write(path, "#!/bin/sh\necho \"${0##*/} $*\" >> \"" + dir.path() + "/run.log\"\n");
    chmod((dir.path() + "/" + path).c_str(), 0755);
  }
  dktest::EnvGuard env;
};

TEST_F(PhoneKeys, SiblingProgramsGetTheNamesAndTailsOfThePhoneBook) {
  Program("menu.exe");
  Program("ideabin.exe");
  Program("lists.exe");
  dktest::Key('s');
  dktest::Key('I');
  dktest::Key('t');
  dktest::Click(548, 25);
  dktest::Click(589, 25);
  dktest::Click(568, 25);
  dktest::Click(609, 25);  // the V button has no command here
  dktest::Click(589, 15);  // the I region starts below y 15
  EXPECT_EQ(Run(), -1);
  const std::string once = "menu.exe \nideabin.exe info.inf\nlists.exe todo.lst\n";
  EXPECT_EQ(dir.Read("run.log"), once + once);
  EXPECT_TRUE(ShowsText(152, 65, "Acme", 7));  // the card is back after each switch
}

TEST_F(PhoneKeys, F3WithoutAPlannerForTodaySaysSo) {
  dktest::Ext(0x3D);
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(160, 155, "   NO DAILY PLANNER EXISTS FOR TODAY.", 7));
  // The event that dismisses the message is used up: the ESC corner does not
  // leave the phone book, F1 does not open the calculator; the Esc after it
  // is the phone book's.
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "ESC corner" : "F1");
    SetUp();
    dktest::Ext(0x3D);
    if (byClick)
      dktest::Click(620, 5);
    else
      dktest::Ext(ui::kScanF1);
    dktest::Key(27);
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(plat::headless::Pending(), 0u);
  }
}

TEST_F(PhoneKeys, HelpShowsThePhoneBookPageOfTheShippedHelp) {
  ui::LoadHelp();
  dktest::Key('h');
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(58, 59, "PHONE BOOK", 7));
  EXPECT_TRUE(ShowsText(58, 212, " F1  CALCULATOR", 7));
}

TEST_F(PhoneKeys, EscAndTheEscCornerLeave) {
  struct Case {
    int x, y;
    bool leaves;
  } cases[] = {{620, 5, true}, {601, 14, true}, {600, 5, false}, {620, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    SetUp();
    dktest::Click(c.x, c.y);
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), c.leaves ? -1 : plat::headless::kScriptDry);
  }
}

// Find's browse, the dialling box and the printer box forget the key and the
// buttons of the event that ends them, not its scan code: the later commands
// of the same pass still see Down, F3 and the rest.
TEST_F(PhoneKeys, TheScanCodeThatEndsABoxGoesOnToTheLaterCommands) {
  struct Case {
    const char* name;
    void (*keys)();
    int barRow;         // the field bar's row afterwards, 0 when not looked at
    bool plannerAsked;  // F3 went on to today's planner
  } cases[] = {
      {"Find ended with Down",
       [] {
         dktest::Key('f');
         dktest::Type("a");
         dktest::Key(13);
         dktest::Ext(ui::kScanDown);  // shows the last match and moves the bar
       },
       2, false},
      {"Find ended with a key",
       [] {
         dktest::Key('f');
         dktest::Type("a");
         dktest::Key(13);
         dktest::Key(' ');
       },
       1, false},
      {"Find ended with End",
       [] {
         dktest::Key('f');
         dktest::Type("a");
         dktest::Key(13);
         dktest::Ext(ui::kScanEnd);  // shows the last match, which stays current
       },
       1, false},
      {"the dialling box ended with Down",
       [] {
         dktest::Ext(ui::kScanDown);
         dktest::Key(13);
         dktest::Ext(ui::kScanDown);
       },
       3, false},
      {"the dialling box ended with a key",
       [] {
         dktest::Ext(ui::kScanDown);
         dktest::Key(13);
         dktest::Key(' ');
       },
       2, false},
      {"the printer box ended with F3",
       [] {
         dktest::Key('p');
         dktest::Ext(ui::kScanDown);
         dktest::Key(13);
         dktest::Ext(0x3D);
       },
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    env.Set("DKWARD_COM1", dir.path() + "/no-modem");
    env.Set("DKWARD_LPT1", "file:" + dir.path() + "/no-dir/lpt1.txt");
    plat::ReloadConfig();
    state::Settings.phoneKind = 2;
    Cards({Card({{1, "Acme"}, {2, "555-1234"}}), Card({{1, "Alpha"}, {2, "555-9876"}})});
    c.keys();
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
    if (c.barRow != 0) {
      constexpr int kBarY[] = {62, 75, 89, 101, 114, 127, 140, 153, 166};  // the bar is a frame
      for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(dktest::Pixel(147, kBarY[row - 1] + 6) == 4, row == c.barRow) << "row " << row;
    }
    EXPECT_EQ(ShowsText(160, 155, "   NO DAILY PLANNER EXISTS FOR TODAY.", 7), c.plannerAsked);
  }
}

}  // namespace
