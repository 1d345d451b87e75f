#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/headless/headless.h"
#include "ui/help.h"

namespace {

using dktest::AnyPixel;
using dktest::CountPixels;

class Help : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::memset(ui::helpText, 0, sizeof ui::helpText);  // as at program start
  }
  void TearDown() override {
    unsetenv("DKWARD_PROGRAM_DIR");
    unsetenv("DKWARD_DATA_DIR");
    AppTest::TearDown();
  }
  // No copy of the help file anywhere but (maybe) the current directory.
  void HideProgramCopies() {
    const std::string empty = dir.path() + "/nohelp";
    std::filesystem::create_directory(empty);
    setenv("DKWARD_PROGRAM_DIR", empty.c_str(), 1);
    setenv("DKWARD_DATA_DIR", empty.c_str(), 1);
  }
};

// Ink of the help text (colour 0) inside the panel's frame.
int PanelInk() { return CountPixels(44, 54, 596, 306, 0); }

TEST_F(Help, TwoLinePageStartsAtFiftyThenFiftyEight) {
  dir.Write("help.dat", "$1\r\nAB\r\nCD$");  // any case of the name
  ui::LoadHelp();
  ui::ShowHelp(1);
  // Row 50 crosses the panel's frame at y 52, so look below it.
  EXPECT_TRUE(AnyPixel(50, 53, 57, 57, 0));   // A
  EXPECT_TRUE(AnyPixel(58, 53, 65, 57, 0));   // B
  EXPECT_FALSE(AnyPixel(66, 53, 90, 57, 0));
  EXPECT_FALSE(AnyPixel(50, 59, 57, 66, 0));  // the LF still moved the pen
  EXPECT_TRUE(AnyPixel(58, 59, 65, 66, 0));   // C
  EXPECT_TRUE(AnyPixel(66, 59, 73, 66, 0));   // D
  EXPECT_FALSE(AnyPixel(44, 68, 596, 306, 0));
  // The panel, its frame and the shadow.
  EXPECT_EQ(dktest::Pixel(300, 200), 7);
  EXPECT_EQ(dktest::Pixel(42, 200), 0);
  EXPECT_EQ(dktest::Pixel(605, 315), 0);
}

TEST_F(Help, PagesThatDoNotExistShowAnEmptyPanel) {
  struct Case {
    std::string file;
    int page;
  };
  const std::vector<Case> cases = {
      {"$1\r\nAB\r\n", 2},         // one marker only
      {"$1\r\nAB\r\n$2\r\n", 0},   // there is no page 0
      {"no marker at all\r\n", 1},
      {std::string(9000, 'x') + "$", 1},  // the page would start past the last cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    std::memset(ui::helpText, 0, sizeof ui::helpText);
    dir.Write("HELP.DAT", c.file);
    ui::LoadHelp();
    ui::ShowHelp(static_cast<std::uint8_t>(c.page));
    EXPECT_EQ(PanelInk(), 0);
  }
}

TEST_F(Help, LaterPagesAndAPageRunningToTheLastCell) {
  dir.Write("HELP.DAT", "$1\r\nA\r\n$2\r\nB\r\n$3\r\n" + std::string(20000, 'W'));
  ui::LoadHelp();
  EXPECT_EQ(ui::helpText[9000], 'W');
  ui::ShowHelp(2);
  EXPECT_TRUE(AnyPixel(50, 53, 57, 57, 0));
  EXPECT_FALSE(AnyPixel(44, 59, 596, 306, 0));
  // Page 3 has no closing marker: it runs to cell 9000, far past the panel.
  ui::ShowHelp(3);
  EXPECT_EQ(ui::helpPageStart, 18);
  EXPECT_TRUE(AnyPixel(50, 53, 57, 57, 0));
  EXPECT_TRUE(AnyPixel(630, 53, 639, 57, 0));  // unclipped by the panel
}

TEST_F(Help, ACarriageReturnAfterACarriageReturnIsDrawn) {
  dir.Write("HELP.DAT", "$1\r\nA\r\r\nB$");
  ui::LoadHelp();
  ui::ShowHelp(1);
  // The second CR sits where a LF would be: drawn at x 50 on row 59, B after it.
  EXPECT_TRUE(AnyPixel(50, 59, 57, 66, 0));
  EXPECT_FALSE(AnyPixel(50, 68, 596, 306, 0));
}

TEST_F(Help, ShorterFileKeepsTheCellsAfterIt) {
  dir.Write("HELP.DAT", "$1\r\nLONG PAGE$2");
  ui::LoadHelp();
  dir.Write("HELP.DAT", "$1\r\n");
  ui::LoadHelp();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ui::helpText), 15), "$1\r\nLONG PAGE$2");
}

TEST_F(Help, MissingFileSaysSoAndWaitsForOneEvent) {
  HideProgramCopies();
  dktest::Key('k');
  dktest::Key('z');
  ui::LoadHelp();
  EXPECT_EQ(plat::headless::Pending(), 1u);  // one event consumed
  for (int i = 0; i < ui::kHelpCells; ++i) ASSERT_EQ(ui::helpText[i], '$') << i;
  // Console text: column 16 of rows 12, 14 and 16.
  EXPECT_TRUE(AnyPixel(120, 154, 127, 167, 7));
  EXPECT_FALSE(AnyPixel(0, 154, 119, 167, 7));
  EXPECT_TRUE(AnyPixel(120, 182, 639, 195, 7));
  EXPECT_TRUE(AnyPixel(120, 210, 639, 223, 7));
  // Every page is then a single "$" at x 50.
  ui::ShowHelp(5);
  EXPECT_TRUE(AnyPixel(50, 53, 57, 57, 0));
  EXPECT_FALSE(AnyPixel(58, 53, 596, 306, 0));
}

TEST_F(Help, ProgramCopyIsUsedWhenTheDirectoryHasNone) {
  dktest::Key('k');
  ui::LoadHelp();  // the build tree holds a copy beside the test binary
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ui::helpText), 4), "$1\r\n");
}

// The organizer's nine pages end inside its 9001 cells; the companion
// programs' pages (10 on) follow them.
TEST_F(Help, ShippedFileHasNinePagesThatFitThePanel) {
  std::ifstream in(DK_SOURCE_DIR "/data/HELP.DAT", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::size_t> marks;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '$') marks.push_back(i);
  ASSERT_GE(marks.size(), 10u);
  ASSERT_LT(marks[9], 9001u);
  for (int page = 1; page < static_cast<int>(marks.size()); ++page) {
    SCOPED_TRACE(page);
    const std::size_t at = marks[page - 1];
    const std::string marker = "$" + std::to_string(page) + "\r\n";
    ASSERT_EQ(text.substr(at, marker.size()), marker);
    const std::size_t end = marks[page];
    const std::string body = text.substr(at + marker.size(), end - at - marker.size());
    ASSERT_GE(body.size(), 2u);
    ASSERT_EQ(body.substr(body.size() - 2), "\r\n");
    int lines = 0;
    std::size_t from = 0;
    while (from < body.size()) {
      const std::size_t cr = body.find("\r\n", from);
      ASSERT_NE(cr, std::string::npos);
      const std::string line = body.substr(from, cr - from);
      EXPECT_LE(line.size(), 66u) << line;
      for (const char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~') << line;
      ++lines;
      from = cr + 2;
    }
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 28);
  }
}

}  // namespace
