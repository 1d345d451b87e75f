/*
 * Paints the installer's screen from filled boxes, lines and text at fixed pixel positions.
 * Nothing underneath is saved or restored: later drawing covers earlier, so the order of calls
 * decides what is seen.
 */
#include "install/installscreen.h"

#include "ui/draw.h"
#include "ui/graph.h"

namespace install {

void DrawInstallerFrame() {
  ui::SetPalette(2, 2);
  ui::FillBox(0, 0, 720, 350, 0, 0, 1);
  ui::FillBox(0, 24, 720, 27, 0, 0, 1);
  // Fill colour 17 is beyond the 16 palette entries; like every colour it is
  // taken modulo 16, so the dots are blue.
  ui::FillBox(0, 28, 720, 332, 0, 17, ui::kCloseDotFill);
  ui::FillBox(0, 337, 720, 350, 0, 7, 1);
  ui::FillBox(0, 18, 720, 20, 0, 0, 1);
  ui::SetColor(0);
  ui::Line(30, 335, 30, 350);
  ui::Line(610, 335, 610, 350);
  ui::OutTextXY(50, 340, "DESKWARD PLUS 1.6");
  ui::FillBox(0, 0, 720, 24, 0, 8, 1);
}

// The outlines share their top left corner and grow by a pixel each, which makes the right and
// bottom edges three pixels thick.
void DrawInstallerButton(int x1, int y1, int x2, int y2, int face, std::string_view caption) {
  ui::FillBox(x1 - 1, y1 - 1, x2, y2, 0, 7, 1);
  ui::FillBox(x1, y1, x2 + 1, y2 + 1, 0, 0, 1);
  ui::FillBox(x1, y1, x2, y2, 0, face, 1);
  ui::SetColor(0);
  ui::Rectangle(x1, y1, x2, y2);
  ui::Rectangle(x1, y1, x2 + 1, y2 + 1);
  ui::Rectangle(x1, y1, x2 + 2, y2 + 2);
  ui::OutTextXY(x1 + 5, y1 + 4, caption);
}

void DrawPanel() {
  ui::FillBox(50, 75, 610, 320, 0, 0, 1);
  ui::FillBox(40, 55, 600, 310, 0, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(40, 55, 600, 310);
}

// Reaches past the message button and its outlines (379 to 542 across, 84 to 102 down), in the
// same fill 8 as the form's box behind it.
void ClearMessage() { ui::FillBox(378, 76, 542, 105, 0, 8, 1); }

void ShowMessage(std::string_view text) { DrawInstallerButton(380, 85, 540, 100, 7, text); }

}  // namespace install
