// The pop-up calculator.
#pragma once

namespace ui {

void RunCalculator();

}  // namespace ui
