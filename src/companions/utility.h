// utility: the utilities (check, repair, backup of the data directory).
#pragma once

namespace companions {

// The utilities' screen until Esc; the exit code.
int RunUtility();

}  // namespace companions
