// Choosing the back end: the real window or the headless one of the tests.
#pragma once

namespace plat {

void UseWindow();
void UseHeadless();

}  // namespace plat
