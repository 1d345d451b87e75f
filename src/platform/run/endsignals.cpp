/*
 * Turns the end signals into a flag and a byte in a pipe, so that the program can end in its own
 * time outside the handler. The handler sets `caught` and writes the byte; EndSignal and
 * NoteEndSignal look at the flag, while a wait can watch EndSignalFd. Releasing clears the flags
 * and drains the pipe but keeps it open for the next catch.
 */
#include "platform/run/endsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace plat {

namespace {

volatile std::sig_atomic_t caught = 0;
bool noted = false;
int pipeFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int sig) {
  // write may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  caught = sig;
  if (pipeFds[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
  }
  errno = saved;
}

const char* Name(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

}  // namespace

void CatchEndSignals() {
  // Non-blocking, so a full pipe cannot hang the handler and the draining loop ends once it is
  // empty. Without a pipe the flag still works.
  if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
  struct sigaction sa{};
  sa.sa_handler = &OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
}

void ReleaseEndSignals() {
  struct sigaction sa{};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  caught = 0;
  noted = false;
  if (pipeFds[0] >= 0) {
    char buf[16];
    while (read(pipeFds[0], buf, sizeof buf) > 0) {
    }
  }
}

int EndSignal() { return caught; }
int EndSignalFd() { return pipeFds[0]; }

bool NoteEndSignal() {
  if (caught == 0) return false;
  if (!noted) {
    noted = true;
    std::fprintf(stderr, "dkward: %s received: leaving every screen as Esc would, to save the work in progress.\n",
                 Name(caught));
    std::fflush(stderr);
  }
  return true;
}

}  // namespace plat
