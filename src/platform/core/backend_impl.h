// The interface a back end implements. Only the platform layer sees it.
#pragma once
#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/input.h"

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

  // While a program runs on the text screen. Begin is false when no text
  // screen can be shown (the window then cannot open either): the program
  // gets the inherited terminal instead.
  virtual bool TextScreenBegin() = 0;
  virtual void TextScreenEnd() = 0;
  // Shows the text screen, then sleeps until host input arrives, one of the
  // fds is readable or timeoutMs have passed (< 0: no limit).
  virtual void TextScreenWait(const int* fds, int count, int timeoutMs) = 0;
  virtual bool TextScreenKey(text::TermKey& key) = 0;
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
