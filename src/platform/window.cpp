// Placeholder until the window back end lands.
#include "platform/backend_impl.h"

namespace plat {
Backend* WindowBackend() { return HeadlessBackend(); }
}  // namespace plat
