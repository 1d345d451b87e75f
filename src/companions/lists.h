// lists: the list keeper of TODO.LST (the Todo button).
#pragma once
#include <string>

namespace companions {

// The list screen on the file `file` until Esc; the exit code.
int RunLists(const std::string& file);

}  // namespace companions
