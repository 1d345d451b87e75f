// The window's waits: for input, for a time, and for a program on the text
// screen, during which the window goes on answering (redraws, resizing, full
// screen) and its keys go to the program.
#include <poll.h>

#include "platform/run/endsignals.h"
#include "platform/window/window_impl.h"

namespace plat {

// Sleeps until an event arrives, one of fds is readable, or ms have passed
// (ms < 0: no limit), then takes every pending event; true when one was
// input. On X11 the wait is a poll on the display's connection itself, so
// no other thread is needed to wake it.
bool Window::WaitOne(int ms, const int* fds, int count) {
  if (!HostUsable()) return false;
  const int cap = AudioIdleLeft();
  if (cap >= 0 && (ms < 0 || cap < ms)) ms = cap;
  const int display = x11::ConnectionFd();
  bool input = false;
  SDL_Event e;
  if (display < 0) {
    waker.Arm(fds, count);
    if ((ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms)) != 0) input = Handle(e);
  } else {
    SDL_PumpEvents();
    if (!hostGone && SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0 &&
        x11::QueuedEvents() == 0) {
      pollfd p[6];
      int n = 0;
      p[n++] = pollfd{display, POLLIN, 0};
      if (EndSignalFd() >= 0) p[n++] = pollfd{EndSignalFd(), POLLIN, 0};
      for (int i = 0; i < count && n < 6; ++i) p[n++] = pollfd{fds[i], POLLIN, 0};
      poll(p, static_cast<nfds_t>(n), ms);
      if (!hostGone) SDL_PumpEvents();
    }
  }
  while (!hostGone && SDL_PollEvent(&e) != 0) input = Handle(e) || input;
  CloseIdleAudio();
  CheckEnd();
  return input;
}

void Window::WaitInput(int timeoutMs) {
  Show();
  if (!HostUsable()) {
    if (timeoutMs > 0 && !quit) SDL_Delay(static_cast<Uint32>(timeoutMs));
    return;
  }
  const std::int64_t deadline = timeoutMs < 0 ? -1 : HostMonotonicMs() + timeoutMs;
  for (;;) {
    if (Pump() || quit || !keys.empty()) return;
    Show();
    int ms = -1;
    if (deadline >= 0) {
      const std::int64_t left = deadline - HostMonotonicMs();
      if (left <= 0) return;
      ms = static_cast<int>(left);
    }
    if (WaitOne(ms)) {
      Pump();
      return;
    }
  }
}

void Window::Delay(int ms) {
  Show();
  if (!HostUsable()) {
    if (ms > 0 && !quit) SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  const std::int64_t deadline = HostMonotonicMs() + (ms > 0 ? ms : 0);
  for (;;) {
    Pump();
    Show();
    const std::int64_t left = deadline - HostMonotonicMs();
    if (left <= 0 || !HostUsable()) return;
    WaitOne(static_cast<int>(left));
  }
}

// --- the text screen -------------------------------------------------------

bool Window::TextScreenBegin() {
  if (!hostGone && window == nullptr) {
    if (!EnsureWindow()) return false;  // no display: the inherited terminal
    if (!quit) SDL_ShowWindow(window);
  }
  onTextScreen = true;
  dirty = true;
  return true;
}

void Window::TextScreenEnd() {
  onTextScreen = false;
  waker.Disarm();
}

void Window::TextScreenWait(const int* fds, int count, int timeoutMs) {
  if (!HostUsable()) {
    // Nothing to show or read: only the child is waited for.
    pollfd p[4];
    int n = 0;
    for (int i = 0; i < count && n < 4; ++i) p[n++] = pollfd{fds[i], POLLIN, 0};
    poll(p, static_cast<nfds_t>(n), timeoutMs < 0 || timeoutMs > 100 ? 100 : timeoutMs);
    return;
  }
  Pump();
  Show();
  if (quit && timeoutMs < 0) timeoutMs = 100;
  WaitOne(timeoutMs, fds, count);
}

bool Window::TextScreenKey(text::TermKey& key) {
  if (keys.empty()) return false;
  key = keys.front();
  keys.pop_front();
  return true;
}

}  // namespace plat
