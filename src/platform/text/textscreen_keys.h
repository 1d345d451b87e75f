// Keys typed on the text screen, as a terminal sends them.
#pragma once
#include <vterm.h>

#include "platform/text/textscreen.h"

namespace plat::text {

// Passes the key to libvterm's keyboard, which writes what a terminal would
// send for it.
void SendKey(VTerm* vt, const TermKey& key);

}  // namespace plat::text
