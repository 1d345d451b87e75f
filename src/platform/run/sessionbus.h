// The desktop's session bus. Where none runs (ssh, su, cron, CI), the bus
// libraries the window and the notifications use would start one of their own
// (dbus-launch and a dbus-daemon) that outlives the program; these calls keep
// them from it.
#pragma once

namespace plat {

// True when the session names its bus (DBUS_SESSION_BUS_ADDRESS) or the
// user's runtime directory holds one ($XDG_RUNTIME_DIR/bus).
bool SessionBusKnown();

// While no session bus is known, gives this process a bus address that fails
// at once, so a library that looks for the bus finds none instead of starting
// one; LetBusBe takes it back (children never see it). Nested holds count.
void HoldOffBusLaunch();
void LetBusBe();

}  // namespace plat
