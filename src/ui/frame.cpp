/*
 * Paints the fixed parts of a full screen from the colours in the settings and the active pattern.
 * The widths of 720 run past the surface and are cut off by Bar.
 */
#include "ui/frame.h"

#include "state/settings.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace ui {

void DrawScreenFrame(const BarMarks& marks, int markColour) {
  const state::SettingsRecord& s = state::Settings;
  FillBox(0, 0, 720, 10, 0, s.titleColour, kSolidFill);
  FillBox(0, 38, 720, 332, s.backPen, s.backColour, state::activePattern);
  FillBox(0, 337, 720, 350, 0, s.titleColour, kSolidFill);
  // The marks come last because the bars would cover them.
  SetColor(markColour);
  Line(marks.titleLeft, 0, marks.titleLeft, 10);
  Line(marks.titleRight, 0, marks.titleRight, 10);
  Line(marks.bottomLeft, 335, marks.bottomLeft, 350);
  Line(marks.bottomRight, 335, marks.bottomRight, 350);
}

}  // namespace ui
