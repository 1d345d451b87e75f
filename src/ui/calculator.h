// The pop-up calculator (F1 on the main screen and in the phone book).
#pragma once

namespace ui {

// Draws the calculator over the caller's screen and runs it until Esc or a
// click on the ESC corner; returns with EventState's key and mouseButtons
// cleared. The caller redraws its own screen.
void RunCalculator();

}  // namespace ui
