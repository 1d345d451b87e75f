// The calculator comes with its own screen later; until then F1 returns at once.
#include "ui/calculator.h"

#include "ui/event.h"

namespace ui {
void RunCalculator() {
  EventState.key = 0;
  EventState.mouseButtons = 0;
}
}  // namespace ui
