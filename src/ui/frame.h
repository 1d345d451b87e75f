// The frame of a full screen: title bar, patterned background, bottom bar.
#pragma once

namespace ui {

// Where the two short black marks stand on the title bar and on the bottom bar.
struct BarMarks {
  int titleLeft, titleRight, bottomLeft, bottomRight;
};

// The title bar (y 0-10) and the bottom bar (y 337-350) in the title colour,
// the background between the button bar and the bottom bar (y 38-332) in the
// current pattern, then the four marks in markColour, which stays the drawing
// colour. The button bar (y 11-37) is left as it was.
void DrawScreenFrame(const BarMarks& marks, int markColour = 0);

}  // namespace ui
