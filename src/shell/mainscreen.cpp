// Placeholder until the main screen lands.
#include "shell/mainscreen.h"

namespace shell {
void DrawMainScreen() {}
void DrawFirstBar() {}
void DrawSecondBar() {}
}  // namespace shell
