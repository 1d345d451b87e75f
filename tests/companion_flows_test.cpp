// The organizer's buttons start the companion programs on its text screen,
// and the organizer's screen comes back after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions_fixture.h"
#include "harness.h"
#include "platform/core/surface.h"
#include "shell/startup.h"
#include "state/settings.h"

namespace {

using dktest::CompanionTest;

class ButtonFlows : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    for (const char* f : {"TODO.LST", "INFO.inf", "JOURNAL.inf", "HAPPOINT.dat", "HREMIND.DAT", "Hnote.dat"})
      NoteFile(f, 2);
    dir.Write("HDAILY.dat", std::string(1458, '\0'));
    dir.Write("HBPHONE.dat", std::string(1196, '\0'));
  }
};

TEST_F(ButtonFlows, EveryButtonOpensItsProgramAndTheScreenComesBack) {
  struct Case {
    std::string keys;   // on the organizer, before the program
    const char* shows;  // the program's screen
    std::string after;  // on the organizer, after it (the last Esc ends the loop)
  } cases[] = {
      {"t", "[TO-DO LIST]", "\x1b"},     {"i", "[IDEABIN]", "\x1b"},   {"j", "ENTRIES, THE NEWEST FIRST", "\x1b"},
      {"u", "[UTILITIES]", "\x1b"},      {"ms", "[ALARMS]", "\x1b"},   {"mm", "[MENU]", "\x1b"},
      {"cy", "[YEAR 1994]", "\x1b\x1b"}, {"ps", "[MENU]", "\x1b\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    plat::headless::Reset();
    state::Settings.printerOption = 1;
    for (char k : c.keys) dktest::Key(static_cast<std::uint8_t>(k));
    for (char k : c.after) dktest::Key(static_cast<std::uint8_t>(k));
    if (c.keys == "j") Esc();  // today's journal entry opens first
    Wait(c.shows);
    Snap();
    Esc();
    shell::MainLoop();
    EXPECT_TRUE(Shot(0).Shows(c.shows));
    EXPECT_TRUE(plat::screen.graphicsOn);
    EXPECT_EQ(plat::headless::Pending(), 0u);
  }
}

TEST_F(ButtonFlows, ColoursChangedInTheUtilitiesShowOnTheMainScreenAtOnce) {
  const std::string cfg =
      "1\r\n0\r\n\x85secret\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17\r\n";
  dir.Write("DKWARD.cfg", cfg);
  state::LoadSettings();
  dktest::Key('u');
  dktest::Key(27);
  Wait("[UTILITIES]");
  Type("s");
  Wait("[SETTINGS]");
  Scan(80);
  Scan(80);
  Scan(80);  // the background colour
  Scan(77);  // 2 -> 3
  Wait("ESC WRITES THE FILE");
  Esc();
  Wait("[UTILITIES]");
  Esc();
  shell::MainLoop();
  std::string want = cfg;
  want.replace(want.find("11\r\n2\r\n"), 7, "11\r\n3\r\n");
  EXPECT_EQ(dir.Read("DKWARD.cfg"), want);  // the password line and the rest as they were
  EXPECT_EQ(state::Settings.backColour, 3);
  EXPECT_TRUE(dktest::AnyPixel(0, 100, 639, 300, 3));
}

}  // namespace
