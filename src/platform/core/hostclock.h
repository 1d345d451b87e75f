// A back end for the command-line tools: the host's clock and date, and no
// window, keyboard, mouse, tone or text screen. A tool that only needs today
// uses it, and so loads none of the window's libraries.
#pragma once

namespace plat {

void UseHostClock();

}  // namespace plat
