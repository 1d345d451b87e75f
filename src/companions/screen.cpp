// The shared look of the companion programs, drawn through the terminal.
#include "companions/screen.h"

#include <algorithm>

#include "companions/today.h"
#include "platform/host/files.h"
#include "platform/term/term.h"

namespace companions {

namespace term = plat::term;

namespace {

// Code page 437 double lines.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kAcross = '\xCD', kDown = '\xBA';
constexpr const char* kBanner = "  DESKWARD PLUS 1.6";
constexpr const char* kPressAnyKey = "PRESS ANY KEY TO CONTINUE.";

// 32 is the distance between the ASCII cases, so 'Y' (89) becomes 'y' (121). Bytes outside A to Z
// pass unchanged.
char Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); }

// A grey box in the middle of the screen wide enough for the longest line.
void CentredBox(const std::vector<std::string>& lines, int extraRows, int& top, int& left, int& width) {
  // The floor of 20 keeps short messages in a box of decent width. With the cap of 74, two borders
  // and two padding cells the box is at most 78 wide, so left is 1 and it stays on the screen.
  std::size_t longest = 20;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  width = static_cast<int>(std::min<std::size_t>(longest, 74));
  const int rows = static_cast<int>(lines.size()) + extraRows;
  // Three rows give top 10 and bottom border 14. Twenty rows would give top 1, on the button row,
  // so kFirstWorkRow takes over and the bottom border lands on row 23, the last work row.
  top = std::max(kFirstWorkRow, 12 - (rows + 2) / 2);
  left = (kWidth - width - 4) / 2;
  DrawBox(top, left, top + rows + 1, left + width + 3, kBar);
  // Longer lines are cut to the inner width, else they would run over the right border.
  for (std::size_t i = 0; i < lines.size(); ++i)
    term::Put(top + 1 + static_cast<int>(i), left + 2, lines[i].substr(0, static_cast<std::size_t>(width)), kBar);
}

// The help file: beside the data first, then the copy that travels with the
// programs.
std::string ReadHelpFile() {
  const std::string candidates[] = {plat::ResolveName("HELP.DAT"), plat::ProgramDir() + "/HELP.DAT",
                                    plat::DataDir() + "/HELP.DAT"};
  std::string bytes;
  // A candidate that exists but fails to read does not end the search; the next path is tried.
  for (const std::string& path : candidates)
    if (plat::FileExists(path) && plat::ReadWholeFile(path, bytes, 1 << 20)) return bytes;
  return {};
}

// The lines of the page that starts at the line "$N", up to the next line
// that starts with "$".
std::vector<std::string> HelpLines(int page) {
  const std::string bytes = ReadHelpFile();
  // The whole line has to match, so page 1 is not found at "$14".
  const std::string marker = "$" + std::to_string(page);
  std::vector<std::string> lines;
  bool in = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // A last line without a line end is taken up to the end of the file.
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    // Without this a marker from a CR LF file would keep its CR and never equal "$N".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (!line.empty() && line[0] == '$') {
      // Only the first page with this number is read: any "$" line after it ends the search.
      if (in) break;
      in = line == marker;
      continue;
    }
    if (in) lines.push_back(line);
  }
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

}  // namespace

bool IsEsc(plat::BiosKey k) { return k.ch == 27; }
bool IsEnter(plat::BiosKey k) { return k.ch == 13; }
bool IsLetter(plat::BiosKey k, char lower) { return Lower(k.ch) == lower; }
// The character has to be 0 because the keypad shares scan codes: Home and a typed 7 are both 71,
// but the 7 carries its character.
bool IsScan(plat::BiosKey k, std::uint8_t scan) { return k.ch == 0 && k.scan == scan; }

void DrawFrame(const std::string& name, const std::vector<std::string>& buttons) {
  term::Clear(kWork);
  term::Fill(kTitleRow, 0, kWidth, ' ', kBar);
  term::Put(kTitleRow, 1, "ESC", kBarKey);
  const std::string title = "[" + name + "]";
  term::Put(kTitleRow, (kWidth - static_cast<int>(title.size())) / 2, title, kBar);
  const std::string date = DateBanner(Today());
  // Right-aligned with one blank cell at the edge: a banner of 23 characters starts at column 56
  // and ends at 78.
  term::Put(kTitleRow, kWidth - 1 - static_cast<int>(date.size()), date, kBar);
  term::Fill(kButtonRow, 0, kWidth, ' ', kBar);
  int col = 1;
  for (const std::string& b : buttons) {
    term::Put(kButtonRow, col, b, kBar);
    // Written over the caption just drawn, so this has to come second. Captions stand two cells
    // apart: "Check" at column 1 puts the next one at 8.
    term::Put(kButtonRow, col, b.substr(0, 1), kBarKey);
    col += static_cast<int>(b.size()) + 2;
  }
  DrawStatus("");
}

void DrawStatus(const std::string& status) {
  term::Fill(kBottomRow, 0, kWidth, ' ', kBar);
  term::Put(kBottomRow, 0, kBanner, kBar);
  // A status of 56 characters starts at column 23, clear of the banner, which ends at column 18.
  const std::string s = status.substr(0, 56);
  term::Put(kBottomRow, kWidth - 1 - static_cast<int>(s.size()), s, kBar);
}

void DrawBox(int top, int left, int bottom, int right, std::uint8_t attr) {
  // right has to be greater than left: a negative count would turn into a huge string length
  // below.
  const int inner = right - left - 1;
  term::Put(top, left, std::string(1, kTopLeft) + std::string(static_cast<std::size_t>(inner), kAcross) + kTopRight,
            attr);
  // What lay under the box is not saved; callers draw their screen again afterwards.
  for (int r = top + 1; r < bottom; ++r) {
    term::Put(r, left, std::string(1, kDown), attr);
    term::Fill(r, left + 1, inner, ' ', attr);
    term::Put(r, right, std::string(1, kDown), attr);
  }
  term::Put(bottom, left,
            std::string(1, kBottomLeft) + std::string(static_cast<std::size_t>(inner), kAcross) + kBottomRight, attr);
}

void Tell(const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  all.push_back("");
  all.push_back(kPressAnyKey);
  int top = 0, left = 0, width = 0;
  CentredBox(all, 0, top, left, width);
  term::Cursor(0, 0, false);
  // The key is dropped, so it does not also act as a command on the screen beneath.
  term::ReadKey();
}

bool Ask(const std::string& question) {
  int top = 0, left = 0, width = 0;
  CentredBox({question + " [Y/N] ?"}, 0, top, left, width);
  term::Cursor(0, 0, false);
  return IsLetter(term::ReadKey(), 'y');
}

bool LineInput(int row, int col, int width, std::size_t maxLen, std::string& text) {
  // Keys work on this copy, which is what lets Esc leave the text alone. A text longer than maxLen
  // loses its tail only when Enter stores the copy.
  std::string edit = text.substr(0, maxLen);
  std::size_t at = edit.size();
  for (;;) {
    // The field scrolls so that the cursor stays in it.
    const std::size_t first = at >= static_cast<std::size_t>(width) ? at - static_cast<std::size_t>(width) + 1 : 0;
    // With a width of 10 and the cursor at 12, first is 3 and the cursor shows in cell 9, the last
    // of the field.
    term::Fill(row, col, width, ' ', kField);
    term::Put(row, col, edit.substr(first, static_cast<std::size_t>(width)), kField);
    term::Cursor(row, col + static_cast<int>(at - first), true);
    const plat::BiosKey k = term::ReadKey();
    if (IsEsc(k)) {
      term::Cursor(0, 0, false);
      return false;
    }
    if (IsEnter(k)) {
      text = edit;
      term::Cursor(0, 0, false);
      return true;
    }
    if (k.ch == 8) {
      if (at > 0) edit.erase(--at, 1);
    } else if (IsScan(k, kScanDel)) {
      if (at < edit.size()) edit.erase(at, 1);
    } else if (IsScan(k, kScanLeft)) {
      if (at > 0) --at;
    } else if (IsScan(k, kScanRight)) {
      if (at < edit.size()) ++at;
    } else if (IsScan(k, kScanHome)) {
      at = 0;
    } else if (IsScan(k, kScanEnd)) {
      at = edit.size();
    } else if (k.ch >= 32 && edit.size() < maxLen) {
      // Inserts at the cursor and steps past it. Control codes and keys typed into a full field
      // are ignored.
      edit.insert(at++, 1, static_cast<char>(k.ch));
    }
  }
}

bool AskLine(const std::string& prompt, std::size_t maxLen, std::string& text) {
  int top = 0, left = 0, width = 0;
  // The empty second line reserves the row the field is drawn on, top + 2.
  std::vector<std::string> lines = {prompt, ""};
  CentredBox(lines, 0, top, left, width);
  // The extra cell leaves room for the cursor behind the last character. In a box narrower than
  // that, the field takes the box's width and LineInput scrolls.
  const int fieldWidth = std::min<int>(width, static_cast<int>(maxLen) + 1);
  return LineInput(top + 2, left + 2, fieldWidth, maxLen, text);
}

void ShowHelp(int page) {
  std::vector<std::string> lines = HelpLines(page);
  if (lines.empty()) lines = {"HELP.DAT HAS NO PAGE FOR THIS PROGRAM."};
  // Tell adds two lines, and 20 rows are the most that fit between the button row and the bottom
  // bar.
  if (lines.size() > 18) lines.resize(18);
  Tell(lines);
}

}  // namespace companions
