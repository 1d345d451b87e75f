// The window back end: one SDL window that shows the surface (or, with
// graphics off, the text screen), its keyboard and mouse, a square-wave tone
// on the sound device, the host clock. This part: events, keys, the mouse,
// the waits, and how the window's end becomes Esc.
#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/core/exitcode.h"
#include "platform/run/endsignals.h"
#include "platform/window/window_impl.h"
#include "platform/window/window_keys.h"

namespace plat {

namespace {

// After the window was closed every read gives Esc; a program that still has
// not ended after this many of them is ended here.
constexpr int kQuitReadLimit = 5000;
// Presents made while only polling the keyboard are at least this far apart.
constexpr int kPollPresentMs = 20;

}  // namespace

Window::Window() { CatchEndSignals(); }

void Window::Shutdown() {
  waker.Stop();
  if (audio != 0) SDL_CloseAudioDevice(audio);
  audio = 0;
  // With the display gone every call on it would fail; the process ends anyway.
  if (!hostGone) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  // SDL itself is left to the end of the process: shutting it down unloads
  // the display drivers, whose own allocations would then look leaked.
}

void Window::RequestQuit() {
  if (quit) return;
  quit = true;
  NoSound();
  if (HostUsable()) SDL_HideWindow(window);
}

void Window::HostLost(const char* what) {
  if (hostGone) return;
  hostGone = true;
  std::fprintf(stderr, "dkward: %s: leaving every screen as Esc would, to save the work in progress.\n", what);
  std::fflush(stderr);
  RequestQuit();
}

// A signal caught, the window destroyed or the display lost: as a close.
void Window::CheckEnd() {
  if (NoteEndSignal()) RequestQuit();
  if (window == nullptr || hostGone) return;
  if (x11::DisplayGone()) HostLost("the connection to the display was lost");
  else if (x11::WindowGone()) HostLost("the window was destroyed");
}

bool Window::QuitRequested() {
  CheckEnd();
  return quit;
}

bool Window::OnKeyDown(const SDL_KeyboardEvent& e) {
  mod = e.keysym.mod;
  const int sc = e.keysym.scancode;
  lastScancode = sc;
  if (sc == SDL_SCANCODE_LALT) {
    composing = false;
    composeValue = 0;
    return false;
  }
  if (sc == SDL_SCANCODE_F12) {
    if (e.repeat == 0) Screenshot();
    return false;
  }
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT) != 0) {
    if (e.repeat == 0) ToggleFullScreen();
    return false;
  }
  const bool leftAlt = (mod & KMOD_LALT) != 0;
  const int digit = winkeys::KeypadDigit(sc);
  if (leftAlt && digit >= 0) {  // Alt + keypad digits: a character by its code
    composing = true;
    composeValue = (composeValue * 10 + digit) % 256;
    return false;
  }
  winkeys::Modifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = leftAlt;
  m.numLock = (mod & KMOD_NUM) != 0;
  if (onTextScreen) {
    // A program on the text screen gets the key with every modifier, as a
    // terminal sends it; the layout's own character for Ctrl and Alt.
    const SDL_Keycode sym = e.keysym.sym;
    const char32_t layout = sym >= 0x20 && sym < 0x7F ? static_cast<char32_t>(sym) : 0;
    text::TermKey t{};
    if (!winkeys::TermKeyDown(sc, m, layout, t)) return false;
    keys.push_back(t);
    return true;
  }
  BiosKey k{};
  if (!winkeys::KeyDown(sc, m, k)) return false;
  keys.push_back({k, 0});
  return true;
}

bool Window::OnKeyUp(const SDL_KeyboardEvent& e) {
  mod = e.keysym.mod;
  if (e.keysym.scancode != SDL_SCANCODE_LALT || !composing) return false;
  composing = false;
  const int value = composeValue;
  composeValue = 0;
  if (value == 0) return false;
  keys.push_back({BiosKey{static_cast<std::uint8_t>(value), 0}, 0});
  return true;
}

bool Window::OnText(const char* text) {
  // Left Alt and Ctrl combinations were taken from the key press itself.
  if ((mod & KMOD_LALT) != 0) return false;
  if ((mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0) return false;
  if (winkeys::IsKeypad(lastScancode)) return false;
  bool any = false;
  for (const char32_t ch : Utf8ToUnicode(text)) {
    const std::string cp = winkeys::Utf8ToCp437(UnicodeToUtf8(ch));
    // A character without a code page 437 form still reaches a program on
    // the text screen, which takes Unicode; the organizer's screens never
    // see it.
    if (cp.empty() && !onTextScreen) continue;
    BiosKey k{0, 0};
    if (!cp.empty()) {
      k.ch = static_cast<std::uint8_t>(cp[0]);
      k.scan = winkeys::IsTextKey(lastScancode) ? winkeys::PcScan(lastScancode) : 0;
      if (k.scan == 0) k.scan = KeyForChar(k.ch).scan;
    }
    lastScancode = 0;  // further characters of the same text have no key of their own
    keys.push_back({k, ch});
    any = true;
  }
  return any;
}

// Takes one event into the queues; true when it is input.
bool Window::Handle(const SDL_Event& e) {
  if (e.type == wakeEvent && wakeEvent != 0) {
    CheckEnd();
    return quit;
  }
  switch (e.type) {
    case SDL_QUIT:
      RequestQuit();
      return true;
    case SDL_SYSWMEVENT:
      if (x11::IsDestroyed(e.syswm.msg, window)) HostLost("the window was destroyed");
      return hostGone;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestQuit();
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          mod = static_cast<Uint16>(SDL_GetModState());
          composing = false;
          composeValue = 0;
          return false;
        default:
          dirty = true;  // exposed, resized, shown, restored...
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      dirty = true;
      return false;
    case SDL_KEYDOWN:
      return OnKeyDown(e.key);
    case SDL_KEYUP:
      return OnKeyUp(e.key);
    case SDL_TEXTINPUT:
      return OnText(e.text.text);
    case SDL_MOUSEBUTTONDOWN:
      latch.Press(SDL_BUTTON(e.button.button), e.button.x, e.button.y);
      return true;
    case SDL_MOUSEBUTTONUP:
      return true;
    default:
      return false;
  }
}

// Takes every pending event; true when any was input.
bool Window::Pump() {
  CheckEnd();
  if (!HostUsable()) return false;
  bool input = false;
  SDL_Event e;
  while (!hostGone && SDL_PollEvent(&e) != 0) input = Handle(e) || input;
  CheckEnd();
  return input;
}

BiosKey Window::QuitKey() {
  if (++quitReads > kQuitReadLimit) Exit(0);
  return BiosKey{27, 1};
}

bool Window::KeyWaiting() {
  Pump();
  if (dirty || HostMonotonicMs() - lastPresentMs >= kPollPresentMs) Show();
  // Keys typed for a program on the text screen that gave no BIOS key.
  while (!keys.empty() && keys.front().bios.ch == 0 && keys.front().bios.scan == 0) keys.pop_front();
  return !keys.empty() || quit;
}

BiosKey Window::ReadKey() {
  for (;;) {
    Pump();
    while (!keys.empty()) {
      const BiosKey k = keys.front().bios;
      keys.pop_front();
      if (k.ch == 0 && k.scan == 0) continue;
      latch.KeyTaken();
      return k;
    }
    if (quit) return QuitKey();
    if (window == nullptr && !EnsureWindow()) {
      quit = true;  // no window, no keyboard
      continue;
    }
    Show();
    WaitOne(-1);
  }
}

bool Window::VideoOpen(const char*& err) {
  if (!EnsureWindow()) {
    error = SDL_GetError();
    if (error.empty()) error = "no display";
    err = error.c_str();
    return false;
  }
  if (!quit && HostUsable()) SDL_ShowWindow(window);
  dirty = true;
  Pump();
  Show();
  return true;
}

void Window::VideoClose() {
  // The window stays; with graphics off it shows the text screen.
  dirty = true;
  Show();
}

namespace {

Window& W() {
  static Window instance;
  return instance;
}

}  // namespace

Backend* WindowBackend() { return &W(); }

}  // namespace plat
