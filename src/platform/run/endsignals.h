// SIGTERM, SIGHUP and SIGINT (logout, a closed terminal, Ctrl+C where dkward
// was started) end the program as closing the window does: every screen is
// left as Esc would leave it, so work in progress is saved.
#pragma once

namespace plat {

void CatchEndSignals();
// The default actions back, and nothing caught (tests).
void ReleaseEndSignals();
// The signal caught, 0 while none was.
int EndSignal();
// Readable once a signal was caught, so a wait can wake for it; -1 before
// CatchEndSignals.
int EndSignalFd();
// Says on standard error, once, why the program is ending; true when a
// signal was caught.
bool NoteEndSignal();

}  // namespace plat
