// The headless back end's script for the text screen: keys typed for the
// program that runs there, a wait for its screen to show a text, the window
// closed. Only the platform layer sees this.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/text/textscreen.h"

namespace plat::headless {

class TextScript {
 public:
  void Clear() { items_.clear(); }
  void Key(BiosKey key) { items_.push_back({Item::kKey, text::TermKey{key, 0}, {}}); }
  void Key(const text::TermKey& key) { items_.push_back({Item::kKey, key, {}}); }
  void WaitFor(const std::string& text) { items_.push_back({Item::kWaitFor, {}, text}); }
  void Close() { items_.push_back({Item::kClose, {}, {}}); }

  // A program starts on the text screen.
  void Begin();
  // The next key; a wait for a text holds the script until the screen shows
  // it, and a close sets `quit`.
  bool NextKey(text::TermKey& key, bool& quit);
  // Sleeps (real time) until one of the fds is readable, timeoutMs (at most
  // 100) have passed, or the script has a key ready. A program still running
  // after kLimitMs counts as having had its window closed (`quit`), so a
  // test cannot hang.
  void Wait(const int* fds, int count, int timeoutMs, bool& quit);

  static constexpr std::int64_t kLimitMs = 20000;

 private:
  struct Item {
    enum Kind { kKey, kWaitFor, kClose } kind;
    text::TermKey key;
    std::string text;
  };
  std::deque<Item> items_;
  std::int64_t since_ = 0;
};

}  // namespace plat::headless
