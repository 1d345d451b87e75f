// The window's keyboard: the fixed key table and typed text to code page 437.
// SDL scan codes are the USB usage ids of the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/window/clicklatch.h"
#include "platform/window/window_keys.h"

namespace {

using plat::BiosKey;
using plat::winkeys::KeyDown;
using plat::winkeys::Modifiers;

// Usage ids run in their own order: letters start at A = 4, so Z is 4 + 25 = 29. Digits start at 1
// = 30 and put 0 last, at 39. The keypad does the same, with 1 to 9 at 89 to 97 and 0 at 98.
enum Sc : int {
  kA = 4, kD = 7, kM = 16, kZ = 29, k1 = 30, k2 = 31, k6 = 35, k0 = 39, kReturn = 40,
  kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44, kMinus = 45, kLeftBracket = 47,
  kSemicolon = 51, kF1 = 58, kF5 = 62, kF10 = 67, kF11 = 68, kInsert = 73, kHome = 74,
  kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78, kRight = 79, kLeft = 80, kDown = 81,
  kUp = 82, kKpDivide = 84, kKpMinus = 86, kKpEnter = 88, kKp1 = 89, kKp2 = 90, kKp3 = 91,
  kKp4 = 92, kKp5 = 93, kKp6 = 94, kKp7 = 95, kKp8 = 96, kKp9 = 97, kKp0 = 98, kKpPeriod = 99,
  kLShift = 225, kCapsLock = 57,
};

// One value per table row. kNumShift is the only combination, needed because the keypad reads
// Shift and Num Lock together.
enum ModSet { kPlain, kShift, kCtrl, kAlt, kNum, kNumShift };

// kPlain leaves all four flags false, and kNumShift sets both shift and numLock.
Modifiers Mods(ModSet set) {
  Modifiers m;
  m.shift = set == kShift || set == kNumShift;
  m.ctrl = set == kCtrl;
  m.alt = set == kAlt;
  m.numLock = set == kNum || set == kNumShift;
  return m;
}

struct KeyCase {
  const char* what;
  int scancode;
  ModSet mods;
  // A row with ch 0 and a scan code of 0 or more is a real key without a character, such as F1 (0,
  // 59). When scan is -1, ch is not compared.
  int ch, scan;  // scan -1: the press gives no key
};

// The numbers expected here are PC scan codes, a different numbering from Sc: kUp goes in as 82
// and comes out as 72. Function keys form a run of ten for each modifier, so Alt+F1 at 104 puts
// Alt+F10 at 104 + 9 = 113, while F11 jumps to 133. Ctrl with a letter gives its place in the
// alphabet: D is 4, Z is 26.
const KeyCase kKeyCases[] = {
    {"Esc", kEscape, kPlain, 27, 1},
    {"Enter", kReturn, kPlain, 13, 28},
    {"Ctrl+Enter", kReturn, kCtrl, 10, 28},
    {"Backspace", kBackspace, kPlain, 8, 14},
    {"Ctrl+Backspace", kBackspace, kCtrl, 127, 14},
    {"Tab", kTab, kPlain, 9, 15},
    {"Shift+Tab", kTab, kShift, 0, 15},
    {"F1", kF1, kPlain, 0, 59},
    {"F5", kF5, kPlain, 0, 63},
    {"F10", kF10, kPlain, 0, 68},
    {"Shift+F1", kF1, kShift, 0, 84},
    {"Ctrl+F1", kF1, kCtrl, 0, 94},
    {"Alt+F1", kF1, kAlt, 0, 104},
    {"Alt+F10", kF10, kAlt, 0, 113},
    {"F11", kF11, kPlain, 0, 133},
    {"Up", kUp, kPlain, 0, 72},
    {"Down", kDown, kPlain, 0, 80},
    {"Left", kLeft, kPlain, 0, 75},
    {"Right", kRight, kPlain, 0, 77},
    {"Home", kHome, kPlain, 0, 71},
    {"End", kEnd, kPlain, 0, 79},
    {"PgUp", kPageUp, kPlain, 0, 73},
    {"PgDn", kPageDown, kPlain, 0, 81},
    {"Insert", kInsert, kPlain, 0, 82},
    {"Delete", kDelete, kPlain, 0, 83},
    {"Ctrl+Home", kHome, kCtrl, 0, 119},
    {"Ctrl+PgUp", kPageUp, kCtrl, 0, 132},
    {"grey Up ignores Num Lock", kUp, kNum, 0, 72},
    {"Alt+A", kA, kAlt, 0, 30},
    {"Alt+D", kD, kAlt, 0, 32},
    {"Alt+M", kM, kAlt, 0, 50},
    {"Alt+1", k1, kAlt, 0, 120},
    {"Alt+0", k0, kAlt, 0, 129},
    {"Ctrl+A", kA, kCtrl, 1, 30},
    {"Ctrl+D", kD, kCtrl, 4, 32},
    {"Ctrl+Z", kZ, kCtrl, 26, 44},
    {"Ctrl+2", k2, kCtrl, 0, 3},
    {"Ctrl+6", k6, kCtrl, 30, 7},
    {"Ctrl+-", kMinus, kCtrl, 31, 12},
    {"Ctrl+[", kLeftBracket, kCtrl, 27, 26},
    {"Ctrl+Space", kSpace, kCtrl, 32, 57},
    {"Ctrl+1 gives nothing", k1, kCtrl, 0, -1},
    {"Ctrl+; gives nothing", kSemicolon, kCtrl, 0, -1},
    // Printable keys give their characters through text input, not the press.
    {"a by text", kA, kPlain, 0, -1},
    {"A by text", kA, kShift, 0, -1},
    {"1 by text", k1, kShift, 0, -1},
    {"Space by text", kSpace, kPlain, 0, -1},
    {"modifier alone", kLShift, kPlain, 0, -1},
    {"Caps Lock alone", kCapsLock, kPlain, 0, -1},
    {"unknown scancode", 5000, kPlain, 0, -1},
    {"negative scancode", -1, kPlain, 0, -1},
    // The keypad with Num Lock on: the digit with the cursor key's scan code.
    {"pad 2 num", kKp2, kNum, 50, 80},
    {"pad 8 num", kKp8, kNum, 56, 72},
    {"pad 4 num", kKp4, kNum, 52, 75},
    {"pad 6 num", kKp6, kNum, 54, 77},
    {"pad 7 num", kKp7, kNum, 55, 71},
    {"pad 9 num", kKp9, kNum, 57, 73},
    {"pad 1 num", kKp1, kNum, 49, 79},
    {"pad 3 num", kKp3, kNum, 51, 81},
    {"pad 0 num", kKp0, kNum, 48, 82},
    {"pad . num", kKpPeriod, kNum, 46, 83},
    {"pad 5 num", kKp5, kNum, 53, 76},
    // Num Lock off: the cursor keys; Shift inverts Num Lock.
    {"pad 2 off", kKp2, kPlain, 0, 80},
    {"pad 8 off", kKp8, kPlain, 0, 72},
    {"pad 7 off", kKp7, kPlain, 0, 71},
    {"pad 0 off", kKp0, kPlain, 0, 82},
    {"pad . off", kKpPeriod, kPlain, 0, 83},
    {"pad 2 num+shift", kKp2, kNumShift, 0, 80},
    {"pad 2 off+shift", kKp2, kShift, 50, 80},
    {"Ctrl+pad 7", kKp7, kCtrl, 0, 119},
    {"pad Enter", kKpEnter, kPlain, 13, 28},
    {"pad /", kKpDivide, kNum, '/', 53},
    {"pad - off", kKpMinus, kPlain, '-', 74},
};

TEST(WindowKeys, TableGivesBiosPairs) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    // No row expects 0xEE, so a half of the pair that KeyDown forgets to write fails the
    // comparison, even where the expected character is 0.
    BiosKey k{0xEE, 0xEE};
    const bool gives = KeyDown(c.scancode, Mods(c.mods), k);
    // These rows must leave the loop body here, since the checks below require a key.
    if (c.scan < 0) {
      EXPECT_FALSE(gives);
      continue;
    }
    // A failure here ends the whole test, because k would hold only the filler; the rows after it
    // are then not run.
    ASSERT_TRUE(gives);
    EXPECT_EQ(k.ch, c.ch);
    EXPECT_EQ(k.scan, c.scan);
  }
}

TEST(WindowKeys, TextKeysCarryTheirScanCode) {
  using plat::winkeys::IsKeypad;
  using plat::winkeys::IsTextKey;
  using plat::winkeys::PcScan;
  // The same code as in the Alt+A row, reached without modifiers. KeyDown reports no key for a
  // plain A, so its scan code has to be looked up separately.
  EXPECT_EQ(PcScan(kA), 30);
  EXPECT_EQ(PcScan(kZ), 44);
  EXPECT_EQ(PcScan(k1), 2);
  EXPECT_EQ(PcScan(kSpace), 57);
  // 0 means that the key has no scan code to report.
  EXPECT_EQ(PcScan(kLShift), 0);
  EXPECT_TRUE(IsTextKey(kSemicolon));
  EXPECT_FALSE(IsTextKey(kF1));
  // A keypad digit is not a text key: KeyDown itself already gives its character, 50 for pad 2
  // with Num Lock on.
  EXPECT_FALSE(IsTextKey(kKp2));
  EXPECT_TRUE(IsKeypad(kKp2));
  EXPECT_TRUE(IsKeypad(kKpEnter));
  // The grey Down and pad 2 share PC scan code 80, so the keypad can be told apart only by the SDL
  // code.
  EXPECT_FALSE(IsKeypad(kDown));
  EXPECT_EQ(plat::winkeys::KeypadDigit(kKp0), 0);
  EXPECT_EQ(plat::winkeys::KeypadDigit(kKp9), 9);
  // -1 marks a keypad key without a digit, since 0 is a digit itself.
  EXPECT_EQ(plat::winkeys::KeypadDigit(kKpPeriod), -1);
}

TEST(WindowKeys, TextToCodePage437) {
  using plat::winkeys::Utf8ToCp437;
  struct TextCase { const char* utf8; std::string cp437; };
  // Characters without a form and malformed bytes vanish, while valid text around them stays.
  // Control bytes are dropped even though codes 1 and 127 can result from the glyphs that live
  // there. The literal before "b" is split because a hex escape would otherwise take the b as
  // another digit.
  const TextCase cases[] = {
      {"abc XYZ 09~", "abc XYZ 09~"},
      {"\xC3\xA9", "\x82"},                  // e acute
      {"\xC3\xBC", "\x81"},                  // u umlaut
      {"\xE2\x82\xAC", ""},                  // the euro sign has no form
      {"a\xE2\x82\xAC" "b", "ab"},
      {"\xC3\x9F", "\xE1"},                  // sharp s
      {"\xC2\xA3", "\x9C"},                  // pound sign
      {"\xE2\x96\x91", "\xB0"},              // light shade
      {"\xF0\x9F\x98\x80", ""},              // an emoji
      {"\x01\x7F\t", ""},                    // control characters
      {"\xC3", ""},                          // cut short
      {"\x80x", "x"},                        // stray continuation byte
      {"\xC0\xAF", ""},                      // overlong slash
      {"\xC2\xA7\xC2\xB6", "\x15\x14"},        // section sign and pilcrow: codes 21 and 20
      {"\xE2\x98\xBA\xE2\x8C\x82", "\x01\x7F"},  // the glyphs at codes 1 and 127
      {"\xC2\xA0", "\xFF"},                  // no-break space
      {"\xC2\x85", ""},                      // a C1 control character
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    // The comparison covers the length too, so a dropped character may not leave a placeholder
    // behind.
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

TEST(CodePage437, EveryCodeComesBackFromItsCharacter) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  // Code 0 is left out of the round trip.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    // This also proves that no two of these codes share a character, as one of them would then
    // come back as the other.
    EXPECT_EQ(plat::UnicodeToCp437(plat::Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
  // Fixed points are needed because the round trip would still pass if two codes had their
  // characters swapped.
  EXPECT_EQ(plat::Cp437ToUnicode(0x82), U'\u00E9');
  EXPECT_EQ(plat::Cp437ToUnicode(0xC4), U'\u2500');
  // -1 lies outside the byte range, so it cannot be confused with a code.
  EXPECT_EQ(plat::UnicodeToCp437(U'\u20AC'), -1);
}

// The window's clicks as WaitEvent's polls see them: only presses made while
// it waits count, and a key taken forgets the press.
TEST(ClickLatch, OnlyPressesMadeWhileWaitEventWaitsAreKept) {
  enum Step { kArm, kDisarm, kPress, kKey };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // This matches the button value given to Press below, or is 0 when the click must be lost.
    std::uint32_t polled;  // the buttons the next poll takes
  } cases[] = {
      {"a click during WaitEvent", {kArm, kPress}, 1},
      {"a click during LineInput's key reads", {kDisarm, kPress, kKey, kArm}, 0},
      {"a click while busy, then WaitEvent", {kDisarm, kPress, kArm}, 0},
      {"a click after WaitEvent returned", {kArm, kDisarm, kPress}, 0},
      {"a click, then a key in the same wait", {kArm, kPress, kKey}, 0},
      {"a key, then a click in the same wait", {kArm, kKey, kPress}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh latch for each case keeps a press or an armed state from leaking into the next one.
    plat::ClickLatch latch;
    // Order decides the result: press then arm gives 0, so arming does not revive an earlier
    // click. Arm, key, press gives 1, so a key clears what is held but leaves the latch armed.
    for (Step s : c.steps) {
      if (s == kArm) latch.Arm();
      if (s == kDisarm) latch.Disarm();
      if (s == kPress) latch.Press(1, 10, 20);
      if (s == kKey) latch.KeyTaken();
    }
    // Neither coordinate can be mistaken for the pressed position, so the checks below show that
    // Take wrote both.
    int x = -1, y = -1;
    EXPECT_EQ(latch.Take(x, y), c.polled);
    // The position is checked only when a click was taken; without one, the test asks nothing of x
    // and y.
    if (c.polled != 0) {
      EXPECT_EQ(x, 10);
      EXPECT_EQ(y, 20);
    }
    EXPECT_EQ(latch.Take(x, y), 0u);  // taken once
  }
}

}  // namespace
