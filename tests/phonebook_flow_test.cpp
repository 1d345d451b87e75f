// A new user's first session with the phone book, from the main screen.
#include <string>

#include "envguard.h"
#include "phonebook_fixture.h"
#include "platform/devices/serial.h"
#include "platform/host/settings.h"
#include "serial_pty.h"
#include "shell/startup.h"
#include "ui/event.h"

namespace {

// Takes one session from the main screen through adding, finding, printing and dialling, with a
// file as the printer and a pseudo-terminal as the modem.
class PhoneFlow : public dktest::PhoneBookTest {
 protected:
  void TearDown() override {
    plat::ReloadConfig();
    PhoneBookTest::TearDown();
  }
  // Queues the keys for one card. The second Enter in a row passes field 3 and leaves it empty, so
  // the phone number lands in field 4; Esc ends the entry.
  static void AddCard(const std::string& company, const std::string& contact, const std::string& phone) {
    dktest::Key('a');
    dktest::Type(company);
    dktest::Key(13);
    dktest::Type(contact);
    dktest::Key(13);
    dktest::Key(13);
    dktest::Type(phone);
    dktest::Key(27);
  }
  dktest::EnvGuard env;
  dktest::PtyModem modem;
};

TEST_F(PhoneFlow, AddThreeFindOnePrintTheListAndDialIt) {
  ASSERT_TRUE(modem.ok());
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
  env.Set("DKWARD_LPT1", "file:" + dir.path() + "/printout.txt");
  env.Set("DKWARD_COM1", modem.device());
  plat::ReloadConfig();

  // From here to the last Esc the keys are only queued. Nothing runs until RunDkward, so one key
  // too many or too few shifts the meaning of all that follow.
  dktest::Key('p');
  AddCard("Acme", "Jones", "555-1111");
  AddCard("Beta Corp", "Smith", "555-2222 ext 9");
  AddCard("Gamma", "Brown", "555-3333");
  dktest::Key('f');
  dktest::Type("be");
  dktest::Key(13);  // one match: shown at once
  dktest::Key('p');
  dktest::Ext(ui::kScanDown);
  dktest::Ext(ui::kScanDown);
  dktest::Key(13);
  dktest::Key(27);  // leaves the print menu
  // Three Downs from row 1 reach field 4, on the card that the search made current.
  for (int row = 1; row < 4; ++row) dktest::Ext(ui::kScanDown);
  dktest::Key(13);
  dktest::Key(' ');  // the handset is up
  dktest::Key(27);
  dktest::Key(27);
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);

  // The extension is not dialled: 4 + 8 + 1 = 13 bytes arrive.
  EXPECT_EQ(modem.Received(13), "ATDT555-2222\r");
  const std::string rule = std::string(71, '-') + "\r\n";
  // The empty line after the contact is the unused third field.
  const auto card = [&rule](const std::string& a, const std::string& b, const std::string& phone) {
    return rule + a + "\r\n" + b + "\r\n\r\n " + phone + " \r\n\r\n\r\n\r\n";
  };
  // All three cards are printed in file order, although the search had picked out just one.
  EXPECT_EQ(dir.Read("printout.txt"), card("Acme", "Jones", "555-1111") +
                                          card("Beta Corp", "Smith", "555-2222 ext 9") +
                                          card("Gamma", "Brown", "555-3333"));
  const std::string file = File();
  ASSERT_EQ(file.size(), 3 * dktest::kCard);
  // Cards count from 0 here, so this is the second one. The file keeps the extension that the
  // dialler left out.
  EXPECT_EQ(dktest::FieldOf(file, 1, 4), "555-2222 ext 9");
}

}  // namespace
