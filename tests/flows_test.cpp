// Whole-program flows, as a user goes through them.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace {

class Flows : public dktest::AppTest {
 protected:
  static int Run() { return dktest::ExitCodeOf([] { shell::RunDkward(); }); }
  // The 8x8 text drawn in colour 0 at (x, y) matches what the surface shows
  // there, pixel for pixel, against the given background.
  static bool ShowsText(int x, int y, const std::string& text, int background, int advance = 8) {
    std::uint8_t saved[8][640];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 640; ++c) saved[r][c] = plat::screen.pixels[y + r][c];
    ui::FillBox(x, y, x + advance * static_cast<int>(text.size()) - 1, y + 7, 0, background, 1);
    ui::SetColor(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      ui::OutTextXY(x + advance * static_cast<int>(i), y, text.substr(i, 1));
    bool same = true;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 640; ++c) {
        same = same && plat::screen.pixels[y + r][c] == saved[r][c];
        plat::screen.pixels[y + r][c] = saved[r][c];
      }
    return same;
  }
};

TEST_F(Flows, ANoteWrittenTodayGreetsTheNextStart) {
  dktest::Type("nu");
  dktest::Type("Call the plumber about the kitchen tap before the weekend, ");
  dktest::Type("and buy bread.");
  dktest::Key(27);  // ends the editor (and, still held, the notes screen)
  dktest::Key(27);  // ends the program
  ASSERT_EQ(Run(), -1);
  const std::string note = dir.Read("Hnote.dat");
  ASSERT_EQ(note.size(), 1582u);
  EXPECT_EQ(note.substr(82, 54), "Call the plumber about the kitchen tap before the     ");
  // The wrap opened the second line as spaces; the empty cell that stood at
  // the end of the first line travels on ahead of the typing.
  EXPECT_EQ(note.substr(136, 25), std::string("weekend, and buy bread.\0 ", 25));

  // The next start raises the note alert and waits for a key on it.
  plat::headless::Reset();
  plat::headless::SetDryLimit(0);  // stop at the first read once the script is used up
  dktest::ExitCodeOf([] { shell::RunDkward(); });
  EXPECT_TRUE(ShowsText(230, 23, "      JUST A NOTE", 3));
  EXPECT_TRUE(ShowsText(72, 72, "Call the plumber", 7, 9));
  EXPECT_EQ(plat::headless::Tones().size(), 3u);
}

TEST_F(Flows, HelpOnTheMainScreenShowsTheShippedFirstPage) {
  dktest::Key('h');
  plat::headless::SetDryLimit(0);
  dktest::ExitCodeOf([] { shell::RunDkward(); });
  // The grey panel with its frame, and text on it.
  EXPECT_EQ(dktest::Pixel(45, 55), 7);
  EXPECT_EQ(dktest::Pixel(42, 100), 0);
  EXPECT_EQ(dktest::Pixel(605, 315), 0);  // shadow
  EXPECT_GT(dktest::CountPixels(50, 60, 590, 300, 0), 500);
}

}  // namespace
