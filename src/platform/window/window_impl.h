// The window back end's one object, shared by its parts: events and keys
// (window.cpp), the picture (window_video.cpp), the tone (window_audio.cpp),
// the wake-up helper (window_waker.cpp) and the display's errors
// (window_x11.cpp).
#pragma once
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend_impl.h"
#include "platform/core/surface.h"
#include "platform/text/textscreen.h"
#include "platform/window/clicklatch.h"

namespace plat {

// Where the display's connection cannot be polled (not X11): wakes the event
// wait when a file descriptor becomes readable (the text screen's pty, its
// child's end) or an ending signal arrives, by a thread that polls them and
// pushes one event for the window.
class Waker {
 public:
  ~Waker() { Stop(); }
  void Start(Uint32 eventType);
  void Stop();
  // Watch these until one is readable, then push one event and stop watching.
  void Arm(const int* fds, int count);
  void Disarm();

 private:
  void Loop();
  std::thread thread_;
  std::mutex mutex_;
  std::vector<int> fds_;
  bool armed_ = false;
  bool stop_ = false;
  int pipe_[2] = {-1, -1};
  Uint32 eventType_ = 0;
};

namespace x11 {
// Catches the display's errors instead of ending the process: a destroyed
// window and a lost connection are only noted.
void Watch(SDL_Window* window);
bool WindowGone();
bool DisplayGone();
// True when a window manager runs (full screen is then its job).
bool HasWindowManager(SDL_Window* window);
// The display connection's descriptor, -1 when the window is not on X11.
int ConnectionFd();
// Events read from the connection but not yet taken.
int QueuedEvents();
// True when the event says that the window was destroyed.
bool IsDestroyed(const SDL_SysWMmsg* msg, SDL_Window* window);
}  // namespace x11

class Window final : public Backend {
 public:
  Window();
  ~Window() override { Shutdown(); }
  void Shutdown();

  // --- video (window_video.cpp) -----------------------------------------
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // only with the accelerated setting
  SDL_Texture* texture = nullptr;
  bool software = true;
  std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
  std::uint8_t textPixels[kScreenHeight][kScreenWidth] = {};
  // What was last shown: its colour indexes and palette, so that a frame
  // converts and sends only the rows that changed.
  std::uint8_t shownPixels[kScreenHeight][kScreenWidth] = {};
  std::uint32_t shownColours[16] = {};
  SDL_Rect shownViewport{0, 0, 0, 0};
  std::vector<int> columnOf;  // window column -> surface column
  std::uint32_t shownGeneration = 0;
  std::uint32_t shownText = 0;
  bool shownGraphics = false;
  bool dirty = true;  // exposed, resized, or never shown
  std::int64_t lastPresentMs = 0;
  bool ownFullScreen = false;  // full screen made here, without a window manager
  SDL_Rect windowedBounds{0, 0, 0, 0};
  std::string error;

  bool EnsureWindow();
  bool CreateRenderer();
  void InitialSize(int& w, int& h) const;
  bool Square() const;
  int LogicalHeight() const;
  void OutputSize(int& w, int& h) const;
  SDL_Rect Viewport() const;
  void Show();
  void ShowSoftware(const std::uint8_t (*pixels)[kScreenWidth], const std::uint8_t* palette);
  void ShowAccelerated(const std::uint8_t (*pixels)[kScreenWidth], const std::uint8_t* palette);
  void Screenshot();
  void ToggleFullScreen();
  void MapPointer(int wx, int wy, std::uint16_t& x, std::uint16_t& y) const;

  // --- keyboard and mouse (window.cpp) -----------------------------------
  std::deque<text::TermKey> keys;
  Uint16 mod = 0;          // modifier state in event order
  int lastScancode = 0;    // of the last key press, for the scan code of its text
  bool composing = false;  // Alt held with keypad digits typed
  int composeValue = 0;
  ClickLatch latch;
  bool onTextScreen = false;

  bool OnKeyDown(const SDL_KeyboardEvent& e);
  bool OnKeyUp(const SDL_KeyboardEvent& e);
  bool OnText(const char* text);
  bool Handle(const SDL_Event& e);
  bool Pump();
  bool WaitOne(int ms, const int* fds = nullptr, int count = 0);
  bool HostUsable() const { return window != nullptr && !hostGone; }

  // --- the end -----------------------------------------------------------
  bool quit = false;
  bool hostGone = false;  // the window or the display went: nothing more is drawn
  int quitReads = 0;
  Uint32 wakeEvent = 0;
  Waker waker;
  void RequestQuit();
  void HostLost(const char* what);
  void CheckEnd();
  BiosKey QuitKey();

  // --- tone (window_audio.cpp) -------------------------------------------
  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;
  std::atomic<int> toneHz{0};
  double phase = 0.0;  // only the audio thread touches it while the device runs
  std::int64_t silentSinceMs = 0;
  static void AudioCallback(void* user, Uint8* stream, int len);
  bool EnsureAudio();
  int AudioIdleLeft() const;
  void CloseIdleAudio();

  // --- Backend -----------------------------------------------------------
  bool KeyWaiting() override;
  BiosKey ReadKey() override;
  bool MouseReset() override;
  void MouseShow() override;
  void MouseHide() override;
  void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) override;
  void WaitInput(int timeoutMs) override;
  void Delay(int ms) override;
  void Sound(int hz) override;
  void NoSound() override;
  bool VideoOpen(const char*& err) override;
  void VideoClose() override;
  void Present() override { Show(); }
  bool QuitRequested() override;
  TimeOfDay HostTime() override { return HostLocalTime(); }
  void HostDate(int& year, int& month, int& day) override { HostLocalDate(year, month, day); }
  std::int64_t MonotonicMs() override { return HostMonotonicMs(); }
  bool TextScreenBegin() override;
  void TextScreenEnd() override;
  void TextScreenWait(const int* fds, int count, int timeoutMs) override;
  bool TextScreenKey(text::TermKey& key) override;
};

}  // namespace plat
