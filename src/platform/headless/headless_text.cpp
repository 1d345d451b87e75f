/*
 * Plays the text screen's script from the front: NextKey hands out keys as their turn comes, and
 * Wait sleeps between polls under a real-time limit counted from Begin.
 */
#include "platform/headless/headless_text.h"

#include <poll.h>

#include "platform/core/backend_impl.h"

namespace plat::headless {

void TextScript::Begin() { since_ = HostMonotonicMs(); }

bool TextScript::NextKey(text::TermKey& key, bool& quit) {
  while (!items_.empty()) {
    Item& item = items_.front();
    if (item.kind == Item::kWaitFor) {
      // The item stays at the front, so each later call checks the screen again.
      if (!text::Shows(item.text)) return false;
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

void TextScript::Wait(const int* fds, int count, int timeoutMs, bool& quit) {
  if (HostMonotonicMs() - since_ > kLimitMs) quit = true;
  if (!items_.empty() && items_.front().kind != Item::kWaitFor) return;
  pollfd p[4];
  int n = 0;
  for (int i = 0; i < count && n < 4; ++i) p[n++] = pollfd{fds[i], POLLIN, 0};
  // No fd announces that a text has appeared, so even an endless wait is cut to 100 ms.
  if (timeoutMs < 0 || timeoutMs > 100) timeoutMs = 100;
  poll(p, static_cast<nfds_t>(n), timeoutMs);
}

}  // namespace plat::headless
