/*
 * Checks how the settings file of 19 lines is read into the global state::Settings. A test usually
 * takes the default lines, changes some, joins them into a file in the scratch directory and loads
 * it. Settings outlives each load, so values from an earlier one could pass for fresh ones;
 * Sentinels() therefore overwrites the fields first, and a field that still holds its sentinel
 * afterwards was not read.
 */
#include <string>
#include <vector>

#include "harness.h"
#include "state/settings.h"

namespace {

using state::Settings;

const std::vector<std::string> kDefaultLines = {"1", "0", "", " ", "0", "", "11", "2", "0", "7",
                                                "0", "7", "8", "0", "4", "1", "6", "1", "17"};

// With `lastEnd` false the last line ends at the end of the file, without a line end of its own.
std::string Join(const std::vector<std::string>& lines, const std::string& eol, bool lastEnd = true) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || lastEnd) text += eol;
  }
  return text;
}

// Every field set to a value no line of the tests gives.
void Sentinels() {
  state::SettingsRecord& s = Settings;
  s.serialPort = s.dialMode = s.spareNumber = 99;
  s.password = s.spareText1 = s.spareText2 = "old";
  // 999 does not fit a field of eight bits such as backColour, which gets 99 instead; the pattern
  // is wider and can hold it.
  s.backPattern = 999;
  s.backColour = s.backPen = s.panelFill = s.panelText = s.titleColour = s.barColour = 99;
  s.mouseOff = 999;
  s.alertMode = s.phoneKind = s.printerOption = s.paletteTwo = 99;
  s.firstHour = -999;
}

void ExpectDefaults() {
  const state::SettingsRecord& s = Settings;
  EXPECT_EQ(s.serialPort, 1);
  EXPECT_EQ(s.dialMode, 0);
  EXPECT_EQ(s.password, "");
  EXPECT_EQ(s.spareText1, " ");
  EXPECT_EQ(s.spareNumber, 0);
  EXPECT_EQ(s.spareText2, "");
  EXPECT_EQ(s.backPattern, 11);
  EXPECT_EQ(s.backColour, 2);
  EXPECT_EQ(s.backPen, 0);
  EXPECT_EQ(s.panelFill, 7);
  EXPECT_EQ(s.panelText, 0);
  EXPECT_EQ(s.titleColour, 7);
  EXPECT_EQ(s.barColour, 8);
  EXPECT_EQ(s.mouseOff, 0);
  EXPECT_EQ(s.alertMode, 4);
  EXPECT_EQ(s.phoneKind, 1);
  EXPECT_EQ(s.firstHour, 6);
  EXPECT_EQ(s.printerOption, 1);
  EXPECT_EQ(s.paletteTwo, 17);
}

class Config : public dktest::AppTest {};

TEST_F(Config, DefaultFileWithEveryLineEnd) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CR LF", Join(kDefaultLines, "\r\n")},
      {"LF", Join(kDefaultLines, "\n")},
      {"CR", Join(kDefaultLines, "\r")},
      {"no final line end", Join(kDefaultLines, "\r\n", false)},
      {"lines after the 19th", Join(kDefaultLines, "\r\n") + "junk\r\n\x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sentinels();
    dir.Write(state::kConfigFile, c.text);
    state::LoadSettings();
    ExpectDefaults();
  }
}

TEST_F(Config, NameInAnyLetterCase) {
  std::vector<std::string> lines = kDefaultLines;
  // Differs from the default 1 and from the sentinel 99, so a 3 can only come from this file.
  lines[0] = "3";
  dir.Write("dkward.CFG", Join(lines, "\r\n"));
  Sentinels();
  state::LoadSettings();
  EXPECT_EQ(Settings.serialPort, 3);
  EXPECT_EQ(Settings.paletteTwo, 17);
}

// Blanks and tabs before a number and text behind it are ignored, and a value too large loses its
// high bits. 258 is 256 + 2 and gives 2 in eight bits; 65547 is 65536 + 11 and gives 11 in
// sixteen. The first hour is signed: 32768 turns into -32768, and 70000 - 65536 leaves 4464.
TEST_F(Config, NumbersKeepTheLowBitsOfTheirField) {
  struct Case {
    int line;  // 1-based
    const char* text;
    int expect;
  };
  const Case cases[] = {
      {1, "258", 2},          {1, "   3", 3},          {8, "\t5 colour", 5},  {8, "12abc", 12},
      {8, "+4", 4},           {8, "-1", 255},          {7, "65547", 11},      {7, "4294967307", 11},
      {17, "-5", -5},         {17, "32768", -32768},   {17, "70000", 4464},   {14, "1  mouse off", 1},
      {19, "99999999999", 0xFF & static_cast<int>(99999999999ULL % 4294967296ULL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line ") + std::to_string(c.line) + " = " + c.text);
    std::vector<std::string> lines = kDefaultLines;
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    dir.Write(state::kConfigFile, Join(lines, "\r\n"));
    Sentinels();
    state::LoadSettings();
    int got = 0;
    // Covers just the lines the table uses; a case for another line needs its field here, or `got`
    // stays 0.
    switch (c.line) {
      case 1: got = Settings.serialPort; break;
      case 7: got = Settings.backPattern; break;
      case 8: got = Settings.backColour; break;
      case 14: got = Settings.mouseOff; break;
      case 17: got = Settings.firstHour; break;
      case 19: got = Settings.paletteTwo; break;
    }
    EXPECT_EQ(got, c.expect);
    EXPECT_EQ(Settings.paletteTwo, c.line == 19 ? c.expect : 17);  // the later lines still read
  }
}

// Fields before the bad line take their values from the file, while that line's field and all
// later ones keep what they held. Nothing falls back to a default.
TEST_F(Config, ReadingStopsAtTheFirstUnreadableLine) {
  struct Case {
    const char* what;
    int badLine;  // 1-based; the lines before it come from the file
    std::string text;
  };
  std::vector<std::string> letters = kDefaultLines;
  letters[7] = "abc";
  std::vector<std::string> empty = kDefaultLines;
  empty[13] = "";
  std::vector<std::string> sign = kDefaultLines;
  // The blank between sign and digit makes this unreadable, whereas -5 above is a number.
  sign[0] = " - 1";
  std::vector<std::string> shortFile(kDefaultLines.begin(), kDefaultLines.begin() + 10);
  std::vector<std::string> twoLines(kDefaultLines.begin(), kDefaultLines.begin() + 2);
  const Case cases[] = {
      {"letters on line 8", 8, Join(letters, "\r\n")},
      {"empty number line 14", 14, Join(empty, "\r\n")},
      {"sign without digits on line 1", 1, Join(sign, "\r\n")},
      {"ten lines", 11, Join(shortFile, "\r\n")},
      {"text line 3 missing", 3, Join(twoLines, "\r\n")},
      {"empty file", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(state::kConfigFile, c.text);
    Sentinels();
    state::LoadSettings();
    const state::SettingsRecord& s = Settings;
    // One field of each kind before and after the stop.
    EXPECT_EQ(s.serialPort, c.badLine > 1 ? 1 : 99);
    // The number compared with is the field's own line, and the comparison is strict because the
    // bad line sets nothing. With badLine 8, 8 > 7 expects the pattern 11 from the file, but 8 > 8
    // fails and the colour keeps 99.
    EXPECT_EQ(s.password, c.badLine > 3 ? "" : "old");
    EXPECT_EQ(s.backPattern, c.badLine > 7 ? 11 : 999);
    EXPECT_EQ(s.backColour, c.badLine > 8 ? 2 : 99);
    EXPECT_EQ(s.panelFill, c.badLine > 10 ? 7 : 99);
    EXPECT_EQ(s.titleColour, c.badLine > 12 ? 7 : 99);
    EXPECT_EQ(s.mouseOff, c.badLine > 14 ? 0 : 999);
    EXPECT_EQ(s.firstHour, c.badLine > 17 ? 6 : -999);
    EXPECT_EQ(s.paletteTwo, 99);
  }
}

TEST_F(Config, LongTextsAreCutAndTheRestOfTheirLineSkipped) {
  std::vector<std::string> lines = kDefaultLines;
  lines[2] = std::string(300, 'p');
  lines[3] = std::string(300, 'q');
  // One character over the limit of 80, the smallest text that gets cut.
  lines[5] = std::string(81, 'r');
  lines[6] = "1" + std::string(299, '0');  // a number line of 300 characters
  dir.Write(state::kConfigFile, Join(lines, "\r\n"));
  Sentinels();
  state::LoadSettings();
  EXPECT_EQ(Settings.password, std::string(255, 'p'));
  EXPECT_EQ(Settings.spareText1, std::string(80, 'q'));
  EXPECT_EQ(Settings.spareText2, std::string(80, 'r'));
  EXPECT_EQ(Settings.spareNumber, 0);
  EXPECT_EQ(Settings.backColour, 2);
  EXPECT_EQ(Settings.paletteTwo, 17);
}

TEST_F(Config, TextsKeepEveryByteOfTheirLine) {
  std::vector<std::string> lines = kDefaultLines;
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once. The 0x1A byte must not count as the end of the file either.
  lines[2] = std::string("\x00\xff\x1a \t*", 6);
  lines[3] = "  two  ";
  dir.Write(state::kConfigFile, Join(lines, "\r\n"));
  state::LoadSettings();
  EXPECT_EQ(Settings.password, lines[2]);
  EXPECT_EQ(Settings.spareText1, "  two  ");
  EXPECT_EQ(Settings.paletteTwo, 17);
}

TEST_F(Config, MissingFileOrJunkChangesNothingHarmful) {
  Sentinels();
  state::LoadSettings();  // no file at all
  EXPECT_EQ(Settings.serialPort, 99);
  EXPECT_EQ(Settings.password, "old");
  EXPECT_EQ(Settings.firstHour, -999);

  std::string junk;
  unsigned seed = 7;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    junk.push_back(static_cast<char>(seed >> 16));
  }
  // The good first line proves that the file was opened and read; the junk after it comes from a
  // fixed seed, so a failure can be repeated.
  dir.Write(state::kConfigFile, "3\r\n" + junk);
  state::LoadSettings();  // must neither crash nor read outside its buffers
  EXPECT_EQ(Settings.serialPort, 3);
  EXPECT_LE(Settings.password.size(), 255u);
  EXPECT_LE(Settings.spareText1.size(), 80u);
  EXPECT_LE(Settings.spareText2.size(), 80u);
}

TEST_F(Config, LoadLeavesTheActivePatternToItsCaller) {
  std::vector<std::string> lines = kDefaultLines;
  lines[6] = "257";
  dir.Write(state::kConfigFile, Join(lines, "\r\n"));
  // A marker that differs from both 257 and 1, so a change by the load or a refresh without effect
  // would show.
  state::activePattern = 5;
  state::LoadSettings();
  EXPECT_EQ(Settings.backPattern, 257);
  EXPECT_EQ(state::activePattern, 5);
  state::RefreshActivePattern();
  // 257 is 256 + 1; the active pattern comes out as the low eight bits, while the setting keeps
  // the full value.
  EXPECT_EQ(state::activePattern, 1);
}

}  // namespace
