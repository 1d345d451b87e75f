// Choosing the back end: the window, or the headless one playing a key script.
#include "platform/headless/backend.h"

#include "platform/core/backend_impl.h"
#include "platform/headless/keyscript.h"

namespace plat {

void UseWindow() {
  if (UseKeyScriptIfNamed()) return;  // a scripted run of the whole program
  SetActiveBackend(WindowBackend());
}
void UseHeadless() { SetActiveBackend(HeadlessBackend()); }

}  // namespace plat
