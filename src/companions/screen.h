// The look every companion program shares on its terminal: the title bar,
// the button bar with red command letters, the blue work area, the bottom
// bar, and the boxes that ask, tell and take a line of text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace companions {

// PC attributes (background << 4 | foreground).
constexpr std::uint8_t kWork = 0x1F;    // white on blue
constexpr std::uint8_t kDim = 0x17;     // grey on blue
constexpr std::uint8_t kBar = 0x70;     // black on grey
constexpr std::uint8_t kBarKey = 0x74;  // a command's red letter
constexpr std::uint8_t kChosen = 0x70;  // the selection bar
constexpr std::uint8_t kLate = 0x1C;    // light red on blue: overdue
constexpr std::uint8_t kToday = 0x1E;   // yellow on blue: today
constexpr std::uint8_t kField = 0x07;   // grey on black: a field being typed

// Rows of the frame: the work area lies between the two button rows and the
// bottom bar.
constexpr int kTitleRow = 0;
constexpr int kButtonRow = 1;
constexpr int kFirstWorkRow = 2;
constexpr int kLastWorkRow = 23;
constexpr int kBottomRow = 24;
constexpr int kWidth = 80;

// Scan codes of the named keys.
enum : std::uint8_t {
  kScanEsc = 1,
  kScanEnter = 28,
  kScanF1 = 59,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanDel = 83,
};
bool IsEsc(plat::BiosKey k);
bool IsEnter(plat::BiosKey k);
// The letter in either case.
bool IsLetter(plat::BiosKey k, char lower);
bool IsScan(plat::BiosKey k, std::uint8_t scan);

// Title bar ("ESC", the screen's name in brackets, today's date), button bar
// (each caption's first letter in red) and bottom bar; the work area blank.
void DrawFrame(const std::string& name, const std::vector<std::string>& buttons);
// The bottom bar: the banner and, at its right, `status`.
void DrawStatus(const std::string& status);
// A double-lined box filled with `attr`.
void DrawBox(int top, int left, int bottom, int right, std::uint8_t attr);
// Upper-case lines in a grey box, then "PRESS ANY KEY TO CONTINUE." and a key.
void Tell(const std::vector<std::string>& lines);
// A question ending in "[Y/N] ?"; only y or Y says yes.
bool Ask(const std::string& question);
// Edits `text` (at most maxLen characters) in a field of `width` cells at
// (row, col). Enter keeps the edit and returns true; Esc leaves `text` as it
// was and returns false.
bool LineInput(int row, int col, int width, std::size_t maxLen, std::string& text);
// A prompt in a grey box with a field below it: LineInput there.
bool AskLine(const std::string& prompt, std::size_t maxLen, std::string& text);
// Page `page` of HELP.DAT in a box until a key.
void ShowHelp(int page);

}  // namespace companions
