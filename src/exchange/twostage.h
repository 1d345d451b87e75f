// Work on a stream of items in two stages, the second a batch behind the
// first on another thread, for a large import: one stage reads while the
// other writes.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace exchange {

// `make(next)` makes the items in order: each next() gives the item to fill
// (room an earlier item had, so its strings and vectors keep their room) and
// counts the one given before as made. `use` takes each made item in order
// on the calling thread. With `together` false, `make` runs on a second
// thread, a batch or two ahead; otherwise each item is used as the next one
// is begun. A failure of `use` stops `make` at its next batch and is thrown
// on; a failure of `make` is thrown here once the items made before it are
// used (the one it was given last may be half made, and is not).
template <typename Item>
void InTwoStages(bool together, const std::function<void(const std::function<Item&()>& next)>& make,
                 const std::function<void(Item&)>& use) {
  if (together) {
    Item item;
    bool begun = false;
    make([&]() -> Item& {
      if (begun) use(item);
      begun = true;
      return item;
    });
    if (begun) use(item);
    return;
  }
  constexpr std::size_t kPerBatch = 256;
  struct Batch {
    std::vector<Item> items;  // the first `count` are made; the rest are room
    std::size_t count = 0;
  };
  struct Stopped {};  // the second stage ended early
  std::mutex lock;
  std::condition_variable changed;
  Batch batches[3];
  std::deque<Batch*> free = {&batches[0], &batches[1], &batches[2]};
  std::deque<Batch*> made;
  bool ended = false;
  bool stop = false;
  std::exception_ptr failed;
  std::thread maker([&] {
    Batch* batch = nullptr;  // being filled; taken at the first next()
    try {
      make([&]() -> Item& {
        if (batch != nullptr && ++batch->count == kPerBatch) {
          const std::lock_guard<std::mutex> hold(lock);
          made.push_back(batch);
          changed.notify_all();
          batch = nullptr;
        }
        if (batch == nullptr) {
          std::unique_lock<std::mutex> hold(lock);
          changed.wait(hold, [&] { return stop || !free.empty(); });
          if (stop) throw Stopped{};
          batch = free.front();
          free.pop_front();
          batch->count = 0;
        }
        if (batch->items.size() == batch->count) batch->items.emplace_back();
        return batch->items[batch->count];
      });
      if (batch != nullptr) ++batch->count;  // the last item given is made
    } catch (const Stopped&) {
      batch = nullptr;
    } catch (...) {
      const std::lock_guard<std::mutex> hold(lock);
      failed = std::current_exception();  // the item being made is not; those before it are
    }
    const std::lock_guard<std::mutex> hold(lock);
    if (batch != nullptr && batch->count > 0) made.push_back(batch);
    ended = true;
    changed.notify_all();
  });
  for (;;) {
    Batch* batch;
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return ended || !made.empty(); });
      if (made.empty()) break;
      batch = made.front();
      made.pop_front();
    }
    try {
      for (std::size_t i = 0; i < batch->count; ++i) use(batch->items[i]);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> hold(lock);
        stop = true;
      }
      changed.notify_all();
      maker.join();
      throw;
    }
    const std::lock_guard<std::mutex> hold(lock);
    free.push_back(batch);
    changed.notify_all();
  }
  maker.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace exchange
