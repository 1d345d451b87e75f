// Placeholder until the data-file creator lands.
#include "dkmake/dkmake.h"

namespace dkmake {
int RunDkmake() { return 0; }
}  // namespace dkmake
