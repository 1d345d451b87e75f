// The interface a back end implements. Only the platform layer sees it.
#pragma once
#include <cstdint>

#include "platform/clock.h"
#include "platform/input.h"

namespace plat {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool KeyWaiting() = 0;
  virtual BiosKey ReadKey() = 0;
  virtual bool MouseReset() = 0;
  virtual void MouseShow() = 0;
  virtual void MouseHide() = 0;
  virtual void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) = 0;
  virtual void WaitInput(int timeoutMs) = 0;
  virtual void Delay(int ms) = 0;
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  virtual bool VideoOpen(const char*& error) = 0;
  virtual void VideoClose() = 0;
  virtual void Present() = 0;
  virtual bool QuitRequested() = 0;
  // The host's local time of day and date (before the day offset).
  virtual TimeOfDay HostTime() = 0;
  virtual void HostDate(int& year, int& month, int& day) = 0;
  virtual std::int64_t MonotonicMs() = 0;
  // Overwrites what the back end still keeps of keys already read.
  virtual void ForgetTypedKeys() {}
};

Backend& ActiveBackend();
void SetActiveBackend(Backend* backend);

// The two back ends.
Backend* HeadlessBackend();
Backend* WindowBackend();

// Host time helpers shared by the back ends.
TimeOfDay HostLocalTime();
void HostLocalDate(int& year, int& month, int& day);
std::int64_t HostMonotonicMs();

}  // namespace plat
