// The flusher: one thread, started by the first request, that flushes one
// file at a time and keeps the error of each file until it is settled.
#include "platform/host/flushahead.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace plat::flushahead {

namespace {

struct Flusher {
  std::mutex lock;
  std::condition_variable changed;
  std::thread thread;
  int asked = -1;     // the file to flush next, -1 for none
  int flushing = -1;  // the file being flushed, -1 for none
  bool stop = false;
  std::map<int, int> failed;  // file -> errno of its first failed flush

  void Run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      changed.wait(hold, [this] { return stop || asked >= 0; });
      if (asked < 0) return;  // stopping, nothing left asked for
      flushing = asked;
      asked = -1;
      hold.unlock();
      int err = 0;
      while (::fdatasync(flushing) != 0) {
        if (errno != EINTR) {
          err = errno;
          break;
        }
      }
      hold.lock();
      if (err != 0) failed.emplace(flushing, err);  // the first failure stays
      flushing = -1;
      changed.notify_all();
    }
  }

  // At the program's end the thread is let finish what it was asked.
  ~Flusher() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      stop = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }
};

Flusher& TheFlusher() {
  static Flusher flusher;
  return flusher;
}

}  // namespace

void Request(int fd) {
  Flusher& f = TheFlusher();
  const std::lock_guard<std::mutex> hold(f.lock);
  if (f.flushing == fd || f.asked == fd) return;
  if (f.asked >= 0) return;  // another file waits its turn; this one's save flushes it
  f.asked = fd;
  if (!f.thread.joinable()) f.thread = std::thread([&f] { f.Run(); });
  f.changed.notify_all();
}

int Settle(int fd) {
  Flusher& f = TheFlusher();
  std::unique_lock<std::mutex> hold(f.lock);
  f.changed.wait(hold, [&] { return f.flushing != fd && f.asked != fd; });
  const auto it = f.failed.find(fd);
  if (it == f.failed.end()) return 0;
  const int err = it->second;
  f.failed.erase(it);
  return err;
}

}  // namespace plat::flushahead
