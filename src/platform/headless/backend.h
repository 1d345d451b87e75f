// Choosing the back end: the real window or the headless one of the tests.
#pragma once

namespace plat {

// The real window; or, when DKWARD_KEY_SCRIPT names a key script, the
// headless back end playing it (platform/headless/keyscript.h).
void UseWindow();
void UseHeadless();

}  // namespace plat
