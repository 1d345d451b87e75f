// Help pages: HELP.DAT is read into memory once; a page is the text after
// the n-th "$" (less the marker, its page digit and the line break) up to the
// next "$", drawn on a grey panel.
#include "ui/help.h"

#include <cstring>
#include <string>

#include "platform/host/files.h"
#include "ui/console.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace ui {

std::uint8_t helpText[kHelpCells];
int helpPageStart = 0;

namespace {

constexpr std::uint8_t kMarker = '$';
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr int kLastCell = kHelpCells - 1;

// The file in the current directory first, then the copy that travels with
// the program (beside the binary in the build tree, then the installed one).
bool ReadHelpFile(std::string& bytes) {
  const std::string candidates[] = {
      plat::ResolveName("HELP.DAT"),
      plat::ProgramDir() + "/HELP.DAT",
      plat::DataDir() + "/HELP.DAT",
  };
  for (const std::string& path : candidates) {
    if (!plat::FileExists(path)) continue;
    bytes.clear();
    if (plat::ReadWholeFile(path, bytes, kHelpCells)) return true;
  }
  return false;
}

}  // namespace

void LoadHelp() {
  std::string bytes;
  if (ReadHelpFile(bytes)) {
    // Cells after the end of a shorter file keep what they held.
    const std::size_t n = bytes.size() < kHelpCells ? bytes.size() : kHelpCells;
    std::memcpy(helpText, bytes.data(), n);
    return;
  }
  std::memset(helpText, kMarker, sizeof helpText);
  ConsoleGotoXY(16, 12);
  ConsoleWrite("HELP.DAT FILE NOT FOUND IN CURRENT DIRECTORY");
  ConsoleGotoXY(16, 14);
  ConsoleWrite("     HELP SCREENS WILL NOT BE AVAILABLE");
  ConsoleGotoXY(16, 16);
  ConsoleWrite("       PRESS ANY KEY TO CONTINUE");
  WaitEvent();
}

void FindHelpPage(int n) {
  int count = 1;
  for (int i = 0; i < kHelpCells; ++i) {
    if (helpText[i] != kMarker) continue;
    if (count == n) {
      helpPageStart = i + 4;
      return;
    }
    ++count;
  }
  // No such page: a start past the last cell draws nothing.
  helpPageStart = kHelpCells;
}

void DrawHelpPage() {
  FillBox(50, 60, 610, 320, 0, 0, 1);
  FillBox(40, 50, 600, 310, 0, 7, 1);
  SetColor(0);
  Rectangle(42, 52, 598, 308);
  int x = 50;
  int y = 50;
  int p = helpPageStart < 0 ? kHelpCells : helpPageStart;
  // The first cell is drawn whatever it holds; the page ends at the next
  // marker, or after the last cell when there is none.
  while (p <= kLastCell) {
    if (helpText[p] == kCr) {
      y += 9;
      x = 50;
      ++p;
      if (p > kLastCell) break;
    }
    if (helpText[p] != kLf) {
      const char c = static_cast<char>(helpText[p]);
      OutTextXY(x, y, std::string_view(&c, 1));
    }
    ++p;
    x += 8;
    if (p > kLastCell || helpText[p] == kMarker) break;
  }
}

void ShowHelp(std::uint8_t n) {
  FindHelpPage(n);
  DrawHelpPage();
}

void ShowHelpUntilEvent(std::uint8_t n) {
  ShowHelp(n);
  WaitEvent();
  EventState.key = 0;
  EventState.extKey = 0;
  EventState.mouseButtons = 0;
}

}  // namespace ui
