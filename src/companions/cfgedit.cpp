/*
 * Lets the user step through the number settings of DKWARD.cfg while the file is held as a list of
 * text lines. Only the line of a changed setting gets new text, and the rest go back as they were
 * read. EditSettings has to read the lines successfully before it draws, since Draw and the key
 * handling index them without a further check. Changes stay in memory until Esc, when the file is
 * replaced once.
 */
#include "companions/cfgedit.h"

#include <algorithm>
#include <cstdlib>

#include "companions/screen.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "platform/term/term.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kConfigLines = 19;
constexpr int kTop = 3;

// Lines are counted from 1 here and from 0 in the vector, hence the s.line - 1 wherever a setting
// is looked up.
struct Setting {
  int line;  // 1-19
  const char* caption;
  int low, high;
};

// The number lines a user may want to change, with their ranges.
const Setting kSettings[] = {
    {1, "SERIAL PORT OF THE MODEM (COM1-4)", 1, 4},
    {2, "DIALLING: 0 TONE, 1 PULSE", 0, 1},
    {7, "BACKGROUND PATTERN (0-11)", 0, 11},
    {8, "BACKGROUND COLOUR", 0, 15},
    {9, "BACKGROUND DRAWING COLOUR", 0, 15},
    {10, "NOTE PANEL COLOUR", 0, 15},
    {11, "NOTE TEXT COLOUR", 0, 15},
    {12, "TITLE BAR COLOUR", 0, 15},
    {13, "BUTTON BAR COLOUR", 0, 15},
    {14, "MOUSE: 0 USED, 1 NOT USED", 0, 1},
    {15, "START-UP ALERTS: 4 BOTH, 3 REMINDER, 2 APPOINTMENT", 0, 9},
    {16, "PHONE BOOK: 1 BUSINESS, 2 PERSONAL", 1, 2},
    {17, "FIRST HOUR OF THE DAILY PLANNER", 0, 23},
    {18, "PRINT AND ALARM BUTTONS: 1 SHOWN, 0 NOT", 0, 1},
    {19, "PALETTE COLOUR OF COLOUR 2 (0-63)", 0, 63},
};
constexpr int kCount = static_cast<int>(sizeof kSettings / sizeof kSettings[0]);

// Text that does not begin with a number reads as 0.
int ValueOf(const std::string& line) { return std::atoi(line.c_str()); }

void Draw(const std::vector<std::string>& lines, int chosen, bool changed) {
  DrawFrame("SETTINGS", {"Help"});
  term::Put(kFirstWorkRow, 2, "DKWARD.CFG  LEFT/RIGHT CHANGE A VALUE, ESC SAVES AND LEAVES", kToday);
  for (int i = 0; i < kCount; ++i) {
    const Setting& s = kSettings[i];
    std::string row = " " + std::string(s.caption);
    // The padding puts the values in one column, and the second one makes every row equally wide,
    // so a redraw covers a longer old value.
    row.resize(60, ' ');
    row += std::to_string(ValueOf(lines[static_cast<std::size_t>(s.line - 1)]));
    row.resize(76, ' ');
    term::Put(kTop + i, 2, row, i == chosen ? kChosen : kWork);
  }
  DrawStatus(changed ? "CHANGED: ESC WRITES THE FILE" : "");
}

}  // namespace

bool ReadConfigLines(std::vector<std::string>& lines) {
  std::string text;
  const std::string path = plat::ResolveName("DKWARD.cfg");
  if (!plat::FileExists(path) || !plat::ReadWholeFile(path, text, 1 << 16)) return false;
  lines.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without CR LF runs to the end of the text; a CR LF at the very end adds no empty
    // line.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines.size() >= static_cast<std::size_t>(kConfigLines);
}

int WriteConfigLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return plat::ReplaceFile(plat::ResolveName("DKWARD.cfg"), text);
}

void EditSettings() {
  std::vector<std::string> lines;
  if (!ReadConfigLines(lines)) {
    Tell({"DKWARD.CFG IS MISSING OR SHORT: THE ORGANIZER MAKES IT AT ITS NEXT START."});
    return;
  }
  int chosen = 0;
  bool changed = false;
  for (;;) {
    Draw(lines, chosen, changed);
    const plat::BiosKey k = term::ReadKey();
    if (IsEsc(k)) break;
    if (IsScan(k, kScanUp) && chosen > 0) --chosen;
    if (IsScan(k, kScanDown) && chosen + 1 < kCount) ++chosen;
    const int step = IsScan(k, kScanLeft) || k.ch == '-' ? -1 : IsScan(k, kScanRight) || k.ch == '+' ? 1 : 0;
    if (step != 0) {
      const Setting& s = kSettings[chosen];
      std::string& line = lines[static_cast<std::size_t>(s.line - 1)];
      // A stored value outside the range is brought in by the first step: 20 in a range of 0-15
      // becomes 15 whichever way it is stepped.
      const int value = std::clamp(ValueOf(line) + step, s.low, s.high);
      // At a limit the value stays the same and does not count as a change. The texts are
      // compared, so 04 stepped up at a limit of 4 is still rewritten as 4.
      if (std::to_string(value) != line) {
        line = std::to_string(value);
        changed = true;
      }
    }
    if (IsLetter(k, 'h')) ShowHelp(14);
  }
  // The flag is not taken back when a value is returned to its old one, so the file is then
  // written too.
  if (changed && WriteConfigLines(lines) != 0) Tell({"DKWARD.CFG CANNOT BE WRITTEN: NOTHING WAS CHANGED."});
}

}  // namespace companions
