// Placeholder until the help pages land.
#include "ui/help.h"

namespace ui {
std::uint8_t helpText[kHelpCells];
int helpPageStart = 0;
void LoadHelp() {}
void FindHelpPage(int) {}
void DrawHelpPage() {}
void ShowHelp(std::uint8_t) {}
}  // namespace ui
