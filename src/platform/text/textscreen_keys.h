// Keys typed on the text screen, as a terminal sends them.
#pragma once
#include <vterm.h>

#include <string>

#include "platform/text/textscreen.h"

namespace plat::text {

// Passes the key to libvterm's keyboard, which writes what a terminal would
// send for it to `sent`, the buffer its output callback appends to.
void SendKey(VTerm* vt, const TermKey& key, std::string& sent);

}  // namespace plat::text
