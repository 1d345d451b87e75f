#include "platform/headless/headless_text.h"

#include <poll.h>

#include "platform/core/backend_impl.h"

namespace plat::headless {

void TextScript::Begin() { since_ = HostMonotonicMs(); }

bool TextScript::NextKey(text::TermKey& key, bool& quit) {
  while (!items_.empty()) {
    Item& item = items_.front();
    if (item.kind == Item::kWaitFor) {
      if (!text::Shows(item.text)) return false;
      items_.pop_front();
      continue;
    }
    if (item.kind == Item::kSnapshot) {
      // Taken once the program has written nothing for a while, so that a
      // screen is copied whole.
      if (!quiet_) return false;
      std::vector<text::Cell> cells;
      for (int r = 0; r < text::kRows; ++r)
        for (int c = 0; c < text::kCols; ++c) cells.push_back(text::CellAt(r, c));
      snapshots.push_back(std::move(cells));
      quiet_ = false;
      items_.pop_front();
      continue;
    }
    if (item.kind == Item::kClose) {
      quit = true;
      items_.pop_front();
      continue;
    }
    key = item.key;
    items_.pop_front();
    return true;
  }
  return false;
}

void TextScript::Wait(const int* fds, int count, int timeoutMs, bool& quit, bool wholeRun) {
  const std::int64_t limit = wholeRun && items_.empty() ? kWholeRunLimitMs : kLimitMs;
  if (HostMonotonicMs() - since_ > limit) quit = true;
  const bool snapshot = !items_.empty() && items_.front().kind == Item::kSnapshot;
  if (!items_.empty() && items_.front().kind != Item::kWaitFor && !snapshot) return;
  pollfd p[4];
  int n = 0;
  for (int i = 0; i < count && n < 4; ++i) p[n++] = pollfd{fds[i], POLLIN, 0};
  if (timeoutMs < 0 || timeoutMs > 100 || snapshot) timeoutMs = 100;
  quiet_ = poll(p, static_cast<nfds_t>(n), timeoutMs) == 0 && snapshot;
}

}  // namespace plat::headless
