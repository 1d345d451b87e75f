// The host's clock alone: every other call of the back end does nothing.
#include "platform/core/hostclock.h"

#include "platform/core/backend_impl.h"

namespace plat {

namespace {

// Answers the back end's calls for programs without a screen: time and date come from the host's
// clock, the rest are stubs. The stubs return at once, waits and delays included, and report no
// waiting key, no mouse and no text screen. VideoOpen fails with a reason, so a caller learns that
// there is no window.
class HostClock final : public Backend {
 public:
  bool KeyWaiting() override { return false; }
  BiosKey ReadKey() override { return BiosKey{27, 1}; }  // as a closed window: Esc
  bool MouseReset() override { return false; }
  void MouseShow() override {}
  void MouseHide() override {}
  void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) override { buttons = x = y = 0; }
  void WaitInput(int) override {}
  void Delay(int) override {}
  void Sound(int) override {}
  void NoSound() override {}
  bool VideoOpen(const char*& error) override {
    error = "no window in this program";
    return false;
  }
  void VideoClose() override {}
  void Present() override {}
  // True from the start, in keeping with the Esc that ReadKey gives.
  bool QuitRequested() override { return true; }
  TimeOfDay HostTime() override { return HostLocalTime(); }
  void HostDate(int& year, int& month, int& day) override { HostLocalDate(year, month, day); }
  std::int64_t MonotonicMs() override { return HostMonotonicMs(); }
  bool TextScreenBegin() override { return false; }
  void TextScreenEnd() override {}
  void TextScreenWait(const int*, int, int) override {}
  bool TextScreenKey(text::TermKey&) override { return false; }
};

}  // namespace

void UseHostClock() {
  // Static, so the pointer handed over stays valid after the return.
  static HostClock clock;
  SetActiveBackend(&clock);
}

}  // namespace plat
