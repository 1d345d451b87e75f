// The dialler through the real applet, with a pseudo-terminal as the modem.
#include <string>

#include "envguard.h"
#include "phonebook_fixture.h"
#include "platform/devices/serial.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "serial_pty.h"
#include "state/settings.h"
#include "ui/event.h"

namespace {

using dktest::Card;

// Runs the phone book with COM1 mapped to a pseudo-terminal, so a test can read the very bytes a
// modem would get. The pseudo-terminal has to exist before its device name can go into the
// environment.
class PhoneDial : public dktest::PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    ASSERT_TRUE(modem.ok());
    // Names a file that does not exist, so that the settings come from the variables set here and
    // not from a configuration on the machine.
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/no-such.conf");
    env.Set("DKWARD_COM1", modem.device());
    // The configuration has to be read again after the variables change, or the port would keep
    // its former mapping.
    plat::ReloadConfig();
  }
  void TearDown() override {
    plat::SerialClose(state::Settings.serialPort);
    plat::ReloadConfig();
    PhoneBookTest::TearDown();
  }
  // Enter on the phone field of a card whose phone field holds `number`.
  void Dial(int kind, const std::string& number) {
    state::Settings.phoneKind = static_cast<std::uint8_t>(kind);
    // Kind 1 dials from field 4, kind 2 from field 2.
    const int field = kind == 1 ? 4 : 2;
    Cards({Card({{1, "Someone"}, {field, number}})});
    // The bar starts on row 1, so field 4 takes three Downs and field 2 takes one. The keys are
    // only queued here; the test still has to call Run.
    for (int row = 1; row < field; ++row) dktest::Ext(ui::kScanDown);
    dktest::Key(13);
  }

  dktest::PtyModem modem;
  dktest::EnvGuard env;
};

// Dial mode 0 gives ATDT, 1 gives ATDP and any other value tried gives plain AT. Spaces are
// dropped, and the number ends at the first character that cannot be dialled, so "555;+++ATH"
// sends just 555 and nothing after the semicolon can reach the modem as a command.
TEST_F(PhoneDial, EnterOnThePhoneFieldSendsTheDialCommand) {
  struct Case {
    const char* name;
    int kind, dialMode;
    std::string field;
    // Empty where nothing may be sent. The command may have 41 characters before its CR: ATDT with
    // 37 digits and AT with 39 both come to 41 and go out, while ATDT with 38 makes 42 and is
    // refused, not cut.
    std::string arrives;
  } cases[] = {
      {"personal, tone", 2, 0, "555-1234", "ATDT555-1234\r"},
      {"business, tone", 1, 0, "555-1234", "ATDT555-1234\r"},
      {"pulse", 2, 1, "555-1234", "ATDP555-1234\r"},
      {"another method", 2, 7, "555-1234", "AT555-1234\r"},
      {"spaces left out", 1, 0, "(555) 123-4567", "ATDT(555)123-4567\r"},
      {"an extension", 2, 0, "555-1234 ext 12", "ATDT555-1234\r"},
      {"international", 2, 0, "+1-555-0100 ext 2", "ATDT+1-555-0100\r"},
      {"a slash", 2, 0, "555/1234", "ATDT555/1234\r"},
      {"a leading space", 2, 0, " 555", "ATDT555\r"},
      {"dial modifiers", 2, 0, "9W,*70#1.2tPp", "ATDT9W,*70#1.2tPp\r"},
      {"CR and a command", 2, 0, "555\rATH0", "ATDT555\r"},
      {"a second command", 2, 0, "555;+++ATH", "ATDT555\r"},
      {"an escape", 1, 0, "+++", ""},
      {"a name", 2, 0, "John Smith", ""},
      {"a tab", 2, 0, "555\t1234", "ATDT555\r"},
      {"38 digits", 2, 0, std::string(38, '1'), ""},
      {"37 digits", 2, 0, std::string(37, '1'), "ATDT" + std::string(37, '1') + "\r"},
      {"39 digits, no method", 2, 2, std::string(39, '1'), "AT" + std::string(39, '1') + "\r"},
      {"80 digits", 1, 0, std::string(80, '1'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    state::Settings.dialMode = static_cast<std::uint8_t>(c.dialMode);
    Dial(c.kind, c.field);
    dktest::Key(' ');  // picked up
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(modem.Received(c.arrives.size()), c.arrives);
  }
}

TEST_F(PhoneDial, TheBoxShowsWhatIsDialledAndWaitsWithThePortOpen) {
  Dial(1, "(555) 123-4567 home");
  // Ends the run at the first wait that finds no key left, so the box is still on the screen and
  // the port still open for the checks.
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(200, 120, "    DIALING ", 4, 14));
  // The number appears as it is sent: the space after the bracket is gone and "home" is cut off.
  EXPECT_TRUE(ShowsText(330, 120, "(555)123-4567 ", 4, 14));
  EXPECT_TRUE(ShowsText(110, 180, "                 THEN PRESS ANY KEY", 8, 7));
  EXPECT_TRUE(plat::headless::SerialPort(1).deviceOpen);
  EXPECT_EQ(plat::headless::SerialPort(1).bitRate, 1200);
}

// A field without a number brings up a different box, and this is decided before the port is
// touched: the count of opens stays 0, not merely the device closed.
TEST_F(PhoneDial, AFieldWithNothingToDialSaysSoAndLeavesThePortAlone) {
  Dial(2, "John Smith");
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(200, 120, "   NO NUMBER TO DIAL", 4, 14));
  EXPECT_TRUE(ShowsText(110, 180, "                   PRESS ANY KEY", 8, 7));
  EXPECT_FALSE(ShowsText(110, 140, "          PICK UP THE PHONE WHEN IT IS DONE ", 8, 7));
  EXPECT_EQ(plat::headless::SerialPort(1).opens, 0);
}

TEST_F(PhoneDial, EnterOffThePhoneFieldOrWithAnotherKindDialsNothing) {
  struct Case {
    int kind, downs;
  } cases[] = {{1, 1}, {2, 3}, {1, 0}, {3, 1}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.downs));
    SetUp();
    state::Settings.phoneKind = static_cast<std::uint8_t>(c.kind);
    // Both phone fields hold a number, so a mix-up of kind and row would dial and be noticed.
    Cards({Card({{2, "555"}, {4, "555"}})});
    for (int i = 0; i < c.downs; ++i) dktest::Ext(ui::kScanDown);
    dktest::Key(13);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(plat::headless::SerialPort(1).opens, 0);
  }
}

// A dead line must not hold up the user: in each case the box appears with the number and the
// program gets as far as waiting for a key.
TEST_F(PhoneDial, NoModemStillShowsTheBoxAndTheKeyEndsIt) {
  struct Case {
    const char* name;
    int port;
    std::string com1;
    bool clog;
  } cases[] = {
      {"a missing device", 1, "/nonexistent/ttyUSB0", false},
      {"port 0", 0, "", false},
      {"port 5", 5, "", false},
      {"a modem that never reads", 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (!c.com1.empty()) {
      // SetUp has just pointed COM1 at the pseudo-terminal, so this has to come after it, followed
      // by another reload.
      env.Set("DKWARD_COM1", c.com1);
      plat::ReloadConfig();
    }
    if (c.clog) modem.Clog();
    state::Settings.serialPort = static_cast<std::uint8_t>(c.port);
    Dial(2, "555-1234");
    plat::headless::SetDryLimit(0);
    EXPECT_EQ(Run(), plat::headless::kScriptDry);  // at the box's wait, not stuck before it
    EXPECT_TRUE(ShowsText(330, 120, "555-1234", 4, 14));
    for (int port = 1; port <= 4; ++port) {
      SCOPED_TRACE(port);
      // For ports 0 and 5 this is false all through the loop: no port may be opened in their
      // place.
      const bool tried = port == c.port;
      EXPECT_EQ(plat::headless::SerialPort(port).opens, tried ? 1 : 0);
      // A missing device counts as an attempt to open but leaves no open device; the clogged modem
      // does open and merely takes no data.
      EXPECT_EQ(plat::headless::SerialPort(port).deviceOpen, tried && c.clog);
    }
    if (!c.clog) {
      EXPECT_EQ(modem.Received(), "");
    }
  }
}

}  // namespace
