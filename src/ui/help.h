// Help pages from HELP.DAT, pages separated by "$".
#pragma once
#include <cstdint>

namespace ui {

constexpr int kHelpCells = 9001;
extern std::uint8_t helpText[kHelpCells];
// The first cell of the page found last.
extern int helpPageStart;

void LoadHelp();
void FindHelpPage(int n);
void DrawHelpPage();
void ShowHelp(std::uint8_t n);
// ShowHelp, then one event, which is used up: the key, scan code or click
// that dismissed the page acts no further (a click on the ESC corner does
// not end the caller, F1 does not open the calculator).
void ShowHelpUntilEvent(std::uint8_t n);

}  // namespace ui
