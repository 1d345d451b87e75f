#include <gtest/gtest.h>

#include "harness.h"
#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/event.h"

namespace {

using dktest::Ext;
using dktest::Key;

class MainLoop : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::paletteStep = 0;
  }
  // F9 is the probe: each one that the loop sees moves palette entry 0 on.
  static int ProbesSeen() { return plat::screen.palette[0]; }
  // After the events queued so far, the probe and an Esc: the loop acts on
  // neither of those events and reaches both.
  static void ExpectProbeThenEnd() {
    Ext(ui::kScanF9);
    Key(27);
    shell::MainLoop();
    EXPECT_EQ(ProbesSeen(), 1);
    EXPECT_EQ(plat::headless::Pending(), 0u);
    EXPECT_FALSE(plat::QuitRequested());
  }
};

TEST_F(MainLoop, EscAndTheEscCornerEndTheLoop) {
  Key(27);
  Ext(ui::kScanF9);
  shell::MainLoop();
  EXPECT_EQ(ProbesSeen(), 0);
  EXPECT_EQ(plat::headless::Pending(), 1u);

  plat::headless::Reset();
  dktest::Click(591, 0);
  Ext(ui::kScanF9);
  shell::MainLoop();
  EXPECT_EQ(plat::headless::Pending(), 1u);

  plat::headless::Reset();
  dktest::Click(649, 14);
  shell::MainLoop();
  EXPECT_EQ(plat::headless::Pending(), 0u);
  EXPECT_FALSE(plat::QuitRequested());
}

TEST_F(MainLoop, OnlyALeftClickAloneMatchesARegion) {
  // Right and both-button clicks on the ESC corner match nothing.
  dktest::Click(600, 5, 2);
  dktest::Click(600, 5, 3);
  ExpectProbeThenEnd();
}

TEST_F(MainLoop, SecondBarTakesOneEventAndEscThereDoesNotEnd) {
  Key('m');
  Key(27);            // only closes the bar
  Ext(ui::kScanF9);   // seen by the first level again
  Key('M');
  dktest::Click(620, 5);  // the ESC corner in the second bar ends the program
  Ext(ui::kScanF9);
  shell::MainLoop();
  EXPECT_EQ(ProbesSeen(), 1);
  EXPECT_EQ(plat::headless::Pending(), 1u);
}

TEST_F(MainLoop, F9ResetsTheFirstFourPaletteEntries) {
  Ext(ui::kScanF7);
  Ext(ui::kScanF7);
  Ext(ui::kScanF9);
  Key(27);
  shell::MainLoop();
  EXPECT_EQ(shell::paletteStep, 3);
  const std::uint8_t want[4] = {3, 0, 16, 16};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(plat::screen.palette[i], want[i]);
}

TEST_F(MainLoop, F5AndF6StepTheWorkAreaColour) {
  state::Settings.backColour = 255;
  Ext(ui::kScanF5);  // wraps to 0
  Ext(ui::kScanF5);
  Key(27);
  shell::MainLoop();
  EXPECT_EQ(state::Settings.backColour, 1);
  EXPECT_EQ(plat::screen.palette[1], 1);
  // The report is console text at cell (1,1): "C1=1 WINDOWBACK=1".
  EXPECT_TRUE(dktest::ConsoleShows(1, 1, "C1=1 WINDOWBACK=1"));

  Ext(ui::kScanF6);
  Ext(ui::kScanF6);
  Key(27);
  shell::MainLoop();
  EXPECT_EQ(state::Settings.backColour, 255);
  EXPECT_EQ(plat::screen.palette[1], 63);  // EGA colour values keep their low 6 bits
  EXPECT_TRUE(dktest::ConsoleShows(1, 1, "C1=1 WINDOWBACK=255"));
}

// A help page and "NO DAILY PLANNER EXISTS FOR TODAY." use up the event that
// dismisses them: the ESC corner does not end the program, F1 does not open
// the calculator, and the probe after it is the main screen's.
TEST_F(MainLoop, TheEventThatDismissesHelpOrTheNoPlannerMessageIsUsedUp) {
  for (const char opener : {'h', 'd'}) {
    for (const bool byClick : {true, false}) {
      SCOPED_TRACE(testing::Message() << opener << (byClick ? " ESC corner" : " F1"));
      SetUp();
      Key(opener);
      if (byClick)
        dktest::Click(620, 5);
      else
        Ext(ui::kScanF1);
      ExpectProbeThenEnd();
    }
  }
}

}  // namespace

namespace {

// A click on an applet's region opens it: the applet takes the first Esc,
// and the loop then sees the probe. One pixel outside, the Esc ends the loop.
TEST_F(MainLoop, AppletRegionsEndAtTheirEdges) {
  struct Region {
    const char* what;
    int x1, y1, x2, y2;
  } regions[] = {
      {"notes", 81, 0, 118, 37},     {"calendar", 126, 0, 195, 37}, {"phone book", 203, 0, 247, 37},
      {"reminders", 303, 0, 373, 37}, {"planner", 451, 0, 497, 37},  {"help", 2, 0, 59, 12},
  };
  for (const Region& r : regions) {
    const int midX = (r.x1 + r.x2) / 2, midY = (r.y1 + r.y2) / 2;
    struct Probe {
      int x, y;
      bool opens;
    } probes[] = {{r.x1, midY, true},     {r.x2, midY, true},      {midX, r.y1, true},
                  {midX, r.y2, true},     {r.x1 - 1, midY, false}, {r.x2 + 1, midY, false},
                  {midX, r.y2 + 1, false}};
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << r.what << " " << p.x << "," << p.y);
      SetUp();
      dktest::Click(p.x, p.y);
      Key(27);
      Ext(ui::kScanF9);
      Key(27);
      dktest::ExitCodeOf([] { shell::MainLoop(); });
      EXPECT_EQ(ProbesSeen(), p.opens ? 1 : 0);
    }
  }
}

}  // namespace
