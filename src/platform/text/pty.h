// A child program on a pseudo-terminal of its own: a new session whose
// controlling terminal is the pty, of the text screen's size.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct PtyChild {
  int master = -1;  // non-blocking, close-on-exec
  int slave = -1;   // kept open here so the child's last output stays readable
  int pid = -1;
  int pidfd = -1;   // readable once the child has ended; -1 where the host has none
  int session = -1; // the child's session id (its pid), kept after it ended
};

// Starts `file` (searched on PATH when it has no '/') on a new pty of
// rows x cols. Returns 0, or the errno of the failure.
int SpawnOnPty(const std::string& file, const std::vector<std::string>& args,
               const std::vector<std::string>& env, int rows, int cols, PtyChild& child);

// True once the child has ended (it is reaped then).
bool PtyChildEnded(PtyChild& child);

// As closing a terminal: the pty goes and the child's session is hung up.
void HangUp(PtyChild& child);

// Sends a signal to every process of the child's session, also once the child
// itself has ended: jobs it started in process groups of their own included.
void SignalSession(const PtyChild& child, int sig);

// True while a process of the child's session (other than one that has ended
// and waits to be reaped) is left.
bool SessionLives(const PtyChild& child);

// Closes what is left; the child must have ended.
void ClosePty(PtyChild& child);

}  // namespace plat
