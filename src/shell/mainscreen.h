// The main screen with its two button bars.
#pragma once

namespace shell {

void DrawMainScreen();
void DrawFirstBar();
void DrawSecondBar();

}  // namespace shell
