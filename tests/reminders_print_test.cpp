// Printing a reminder: one job on LPT1 from the view, and what a printer
// that fails does to the screen (it never ends the program).
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "reminders_fixture.h"
#include "state/settings.h"

namespace {

using dktest::Key;
using dktest::Pixel;
using dktest::ReminderFile;
using dktest::ReminderRecord;
using dktest::TextAt;

// The heading with a CP437 e acute, and the same in UTF-8 as a file gets it.
const std::string kHeading = "3/07 - Dentist \x82t\xE9";
const std::string kJobUtf8 = "3/07 - Dentist \xC3\xA9t\xCE\x98\r\n\r\n";

class ReminderPrint : public dktest::RemindersTest {
 protected:
  void SetUp() override {
    RemindersTest::SetUp();
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    dir.Write("HREMIND.DAT", ReminderFile(16, {{0, ReminderRecord(kHeading, {{1, 'B'}})}}));
  }
  void TearDown() override {
    plat::ReloadConfig();
    RemindersTest::TearDown();
  }
  void Target(const std::string& lpt1) {
    env.Set("DKWARD_LPT1", lpt1);
    plat::ReloadConfig();
  }
  std::string Abs(const std::string& rel) const { return dir.path() + "/" + rel; }
  // A stand-in print command: keeps its input in job.txt, exits with `code`.
  std::string Command(int code) const {
    dir.Write("lp.sh", "#!/bin/sh\ncat > '" + Abs("job.txt") + "'\nexit " + std::to_string(code) + "\n");
    chmod(Abs("lp.sh").c_str(), 0755);
    return "command:" + Abs("lp.sh");
  }
  static bool PrinterMessage() { return TextAt(200, 110, " PRINTER ERROR - CHECK PRINTER. ", 4); }

  dktest::EnvGuard env;
};

TEST_F(ReminderPrint, PrintSendsTheHeadingAndAnEmptyLineAsOneJob) {
  struct Case {
    const char* name;
    int printerOption;
    void (*press)();
  } cases[] = {
      {"key", 1, [] { Key('p'); }},
      {"key without the button", 0, [] { Key('P'); }},
      {"button", 1, [] { dktest::Click(340, 25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    std::filesystem::remove(Abs("lpt1.txt"));
    Target("file:" + Abs("lpt1.txt"));
    state::Settings.printerOption = static_cast<std::uint8_t>(c.printerOption);
    Key(13);
    c.press();
    Key(27);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(plat::headless::Pending(), 0u);  // the view ended; Esc left the list
    EXPECT_EQ(dir.Read("lpt1.txt"), kJobUtf8);
    EXPECT_FALSE(PrinterMessage());
  }
}

TEST_F(ReminderPrint, ASlotPastTheEndPrintsAnEmptyHeading) {
  Target(Command(0));
  dir.Write("HREMIND.DAT", ReminderFile(2, {{1, ReminderRecord("9/09 - Other")}}));
  for (int i = 0; i < 4; ++i) dktest::Ext(80);
  Key(13);
  Key('p');
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(dir.Read("job.txt"), "\r\n\r\n");
}

TEST_F(ReminderPrint, AFailedJobShowsThePrinterMessageAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::string target;
    std::string recorded;  // what the stand-in command received
  } cases[] = {
      {"command fails", Command(3), kJobUtf8},
      {"not ready", "file:" + Abs("no-dir/lpt1.txt"), ""},
      {"device full", "device:/dev/full", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.target == "device:/dev/full" && !std::filesystem::exists("/dev/full")) continue;
    std::filesystem::remove(Abs("job.txt"));
    Target(c.target);
    // Stops at the message's wait for a key.
    Fresh();
    Key(13);
    Key('p');
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
    EXPECT_TRUE(PrinterMessage());
    EXPECT_EQ(Pixel(110, 140), 7);
    EXPECT_EQ(dir.Read("job.txt"), c.recorded);

    // A key goes back to the list, and the applet runs on.
    Fresh();
    Key(13);
    Key('p');
    Key('k');
    Key('z');
    Key(27);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(plat::headless::Pending(), 0u);
    EXPECT_FALSE(PrinterMessage());
    EXPECT_EQ(Pixel(300, 55), 4);  // the list's header strip
    EXPECT_TRUE(TextAt(105, 70, "3/07 - Dentist", 0));
  }
}

}  // namespace
