// A thread that turns readable file descriptors and ending signals into one
// event for the window's event wait, which cannot wait on them itself.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/run/endsignals.h"
#include "platform/window/window_impl.h"

namespace plat {

// A background thread polls a private pipe, the ending-signal descriptor and the descriptors last
// armed, and pushes one SDL event when an ending signal or an armed descriptor is ready. Arm,
// Disarm and Stop change the shared state under the mutex, then write a byte to the pipe so that a
// blocked poll returns and Loop builds its list anew. A ready armed descriptor clears armed_, so
// the window must call Arm again to have it watched. Without a running thread those three calls do
// nothing.
void Waker::Start(Uint32 eventType) {
  if (thread_.joinable()) return;
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  eventType_ = eventType;
  stop_ = false;
  thread_ = std::thread([this] { Loop(); });
}

void Waker::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(pipe_[1], &byte, 1);
  thread_.join();
  // Closed only after the join, because Loop polls and reads the pipe until it returns.
  close(pipe_[0]);
  close(pipe_[1]);
  pipe_[0] = pipe_[1] = -1;
}

void Waker::Arm(const int* fds, int count) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fds_.assign(fds, fds + count);
    armed_ = true;
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(pipe_[1], &byte, 1);
}

void Waker::Disarm() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    fds_.clear();
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(pipe_[1], &byte, 1);
}

void Waker::Loop() {
  for (;;) {
    // Rebuilt on each pass as a copy, so poll can block without holding the mutex that Arm and
    // Stop need.
    std::vector<pollfd> p;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      p.push_back(pollfd{pipe_[0], POLLIN, 0});
      if (EndSignalFd() >= 0) p.push_back(pollfd{EndSignalFd(), POLLIN, 0});
      if (armed_)
        for (int fd : fds_) p.push_back(pollfd{fd, POLLIN, 0});
    }
    if (poll(p.data(), static_cast<nfds_t>(p.size()), -1) <= 0) continue;
    char buf[64];
    if (p[0].revents != 0) {
      while (read(pipe_[0], buf, sizeof buf) > 0) {
      }
      continue;  // watch what is wanted now
    }
    bool wake = false;
    // Follows the order of the pushes above: 0 is the pipe, 1 the ending signal if there is one,
    // then the armed descriptors.
    std::size_t at = 1;
    if (EndSignalFd() >= 0) {
      if (p[at].revents != 0) {
        while (read(EndSignalFd(), buf, sizeof buf) > 0) {
        }
        wake = true;
      }
      ++at;
    }
    for (; at < p.size(); ++at) {
      if (p[at].revents == 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      armed_ = false;  // until the window has read what is there
      wake = true;
    }
    if (!wake) continue;
    SDL_Event e{};
    e.type = eventType_;
    SDL_PushEvent(&e);
  }
}

}  // namespace plat
