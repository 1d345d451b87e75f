// Placeholder until the platform settings file lands.
#include "platform/settings.h"

namespace plat {
const PlatformSettings& Config() { static PlatformSettings s; return s; }
void ReloadConfig() {}
}  // namespace plat
