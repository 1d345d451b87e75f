// The active back end, and the calls of the keyboard, mouse, tone and video
// handed to it.
#include "platform/core/backend_impl.h"

namespace plat {

namespace {
Backend* active = nullptr;
}

Backend& ActiveBackend() {
  // With no back end chosen yet, the first call through here installs the headless one, and it
  // stays active until SetActiveBackend replaces it. Nothing is carried over at such a change, so
  // the choice belongs before the first keyboard, mouse or video call.
  if (active == nullptr) active = HeadlessBackend();
  return *active;
}

// Only the pointer is kept and nothing here deletes it, so the object must outlive its use. Null
// makes the next call fall back to the headless back end.
void SetActiveBackend(Backend* backend) { active = backend; }

bool KeyWaiting() { return ActiveBackend().KeyWaiting(); }
BiosKey ReadKey() { return ActiveBackend().ReadKey(); }
bool MouseReset() { return ActiveBackend().MouseReset(); }
void MouseShow() { ActiveBackend().MouseShow(); }
void MouseHide() { ActiveBackend().MouseHide(); }
void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
  ActiveBackend().MouseState(buttons, x, y);
}
void WaitInput(int timeoutMs) { ActiveBackend().WaitInput(timeoutMs); }
void Delay(int ms) { ActiveBackend().Delay(ms); }
void Sound(int hz) { ActiveBackend().Sound(hz); }
void NoSound() { ActiveBackend().NoSound(); }
bool VideoOpen(const char*& error) { return ActiveBackend().VideoOpen(error); }
void VideoClose() { ActiveBackend().VideoClose(); }
void Present() { ActiveBackend().Present(); }
bool QuitRequested() { return ActiveBackend().QuitRequested(); }
std::int64_t MonotonicMs() { return ActiveBackend().MonotonicMs(); }
void ForgetTypedKeys() { ActiveBackend().ForgetTypedKeys(); }

}  // namespace plat
