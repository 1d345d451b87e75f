// The main screen: title bar, button bar (two faces), work area, bottom bar.
#include "shell/mainscreen.h"

#include <iterator>

#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace shell {

namespace {

// Paints the main screen and two interchangeable button rows from tables of left edge, right edge
// and caption. DrawMainScreen clears everything and ends on the first row; SecondBar in
// startup.cpp swaps in the other row and later puts the first back. The click regions are separate
// numbers in startup.cpp, mostly one pixel inside the edges (Note, drawn from 80 to 119, is
// clicked from 81 to 118), so moving a button means changing both.
struct BarButton {
  int x1, x2;
  const char* caption;
};

constexpr BarButton kFirstBar[] = {
    {3, 73, "Ideabin"},    {80, 119, "Note"},     {125, 196, "Calendar"},
    {202, 248, "Phone"},   {255, 295, "Todo"},    {302, 374, "Reminder"},
    {380, 443, "Journal"}, {450, 498, "Daily "},  {504, 568, "Voruvov"},
    {574, 636, "More >>"},
};

constexpr BarButton kSecondBar[] = {
    {3, 73, "Backup"},   {80, 193, "F1 Calculator"}, {200, 280, "Utilities"},
    {287, 340, "Menu"},  {347, 440, "Dos Prompt"},
};
// Shown only when the printing and alarm buttons are offered.
constexpr BarButton kAlarmButtons[] = {
    {447, 530, "Set Alarm"},
    {537, 630, "View Log"},
};

void Buttons(const BarButton* first, const BarButton* last) {
  for (const BarButton* b = first; b != last; ++b) ui::DrawButton(b->x1, 17, b->x2, 30, 0, 7, b->caption);
}

}  // namespace

void DrawFirstBar() {
  // The fill covers the whole strip first, which removes the other row's buttons.
  ui::FillBox(0, 14, 720, 34, 0, state::Settings.barColour, 1);
  Buttons(std::begin(kFirstBar), std::end(kFirstBar));
  // Colour 4 marks the letter of the key that opens the second row.
  ui::SetColor(4);
  ui::OutTextXY(579, 21, "M");
}

void DrawSecondBar() {
  ui::FillBox(0, 14, 720, 34, 0, state::Settings.barColour, 1);
  Buttons(std::begin(kSecondBar), std::end(kSecondBar));
  // SecondBar tests the same value before it starts chimer.exe, so the two conditions must stay
  // alike.
  if (state::Settings.printerOption == 1) Buttons(std::begin(kAlarmButtons), std::end(kAlarmButtons));
  ui::SetColor(4);
  ui::OutTextXY(85, 21, "F1");
}

void DrawMainScreen() {
  const state::SettingsRecord& s = state::Settings;
  ui::SetPalette(2, s.paletteTwo);
  ui::FillBox(0, 0, 720, 350, 0, 0, 1);
  ui::DrawScreenFrame({45, 600, 30, 610});
  ui::FillBox(0, 14, 720, 28, 0, s.barColour, 1);
  ui::FillBox(0, 28, 720, 32, 0, 0, 1);
  ui::OutTextXY(610, 2, "ESC");
  ui::OutTextXY(5, 2, "Help");

  ui::SetColor(4);
  ui::OutTextXY(5, 2, "H");
  ui::SetColor(0);
  ui::OutTextXY(50, 340, "  DESKWARD PLUS 1.6");
  ui::OutTextXY(250, 2, " [MAIN SCREEN]");

  DrawFirstBar();
  ui::DrawClock(525, 1, 0);
  ui::DrawDateBanner(135, 2);
}

}  // namespace shell
