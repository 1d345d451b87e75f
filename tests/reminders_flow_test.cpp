// A reminder made today through the applet greets the next start.
#include <filesystem>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "reminders_fixture.h"
#include "shell/startup.h"

namespace {

using dktest::Key;
using dktest::TextAt;

// Runs the whole program and not just the applet, so that a reminder passes through the file on
// disk from one start to the next.
class ReminderFlow : public dktest::RemindersTest {
 protected:
  void TearDown() override {
    plat::ReloadConfig();
    RemindersTest::TearDown();
  }
  static int Start() { return dktest::ExitCodeOf([] { shell::RunDkward(); }); }
  dktest::EnvGuard env;
};

TEST_F(ReminderFlow, AReminderMadeForTodayGreetsTheNextStart) {
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
  env.Set("DKWARD_LPT1", "file:" + dir.path() + "/lpt1.txt");
  plat::ReloadConfig();
  // The 9th gives a day of one digit and the 19th one of two, so the headings are 13 and 14
  // characters long and the alert must recognise both.
  for (const int day : {9, 19}) {
    SCOPED_TRACE(day);
    const std::string heading = "3/" + std::to_string(day) + " - Dentist";
    Fresh();
    plat::headless::SetHostDate(1994, 3, day);
    std::filesystem::remove(dir.path() + "/HREMIND.DAT");  // made afresh at the start
    dir.Write("lpt1.txt", "");
    Key('r');
    // Two steps down reach slot 3, which is record 2 in the file read back below.
    dktest::Ext(80);
    dktest::Ext(80);
    Key(13);
    Key('u');
    Key('y');
    dktest::Type("3\r" + std::to_string(day) + "\rDentist\r");
    dktest::Type("Bring the card");
    Key(27);  // ends the editor and the view
    // Leaving the view puts the bar on slot 1 again, so the same two steps are needed before
    // printing.
    dktest::Ext(80);
    dktest::Ext(80);
    Key(13);
    Key('p');
    Key(27);  // leaves the reminders
    Key(27);  // ends the program
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(dir.Read("lpt1.txt"), heading + "\r\n\r\n");
    const std::string slot = dktest::RecordOf(dir.Read("HREMIND.DAT"), 2);
    EXPECT_EQ(slot.substr(0, 1 + heading.size()), std::string(1, static_cast<char>(heading.size())) + heading);

    // The next start stops at the alert's wait.
    Fresh();
    plat::headless::SetHostDate(1994, 3, day);
    // The script is empty, so the run stops at the alert's first wait and its screen can be
    // examined.
    plat::headless::SetDryLimit(0);
    Start();
    EXPECT_TRUE(TextAt(230, 23, "    JUST A REMINDER", 0));
    EXPECT_TRUE(TextAt(152, 52, heading, 0));
    EXPECT_TRUE(TextAt(72, 72, "B", 0));
    EXPECT_EQ(plat::headless::Tones().size(), 3u);
  }
}

}  // namespace
