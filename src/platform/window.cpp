// The window back end: one SDL window that shows the surface, its keyboard
// and mouse, a square-wave tone on the sound device, the host clock.
#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend_impl.h"
#include "platform/exitcode.h"
#include "platform/screenshot_path.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "platform/window_convert.h"
#include "platform/window_keys.h"

namespace plat {

void SurfaceToArgb(const Surface& surface, std::uint32_t* out, int pitch) {
  std::uint32_t colour[16];
  for (int i = 0; i < 16; ++i) colour[i] = 0xFF000000u | EgaToRgb(surface.palette[i] & 63);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* src = surface.pixels[y];
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kScreenWidth; ++x) dst[x] = colour[src[x] & 15];
  }
}

namespace {

constexpr const char* kTitle = "Deskward Plus 1.6";
// After the window was closed every read gives Esc; a program that still has
// not ended after this many of them is ended here.
constexpr int kQuitReadLimit = 5000;
// The sound device is closed after this long without a tone.
constexpr int kAudioIdleMs = 3000;
// Presents made while only polling the keyboard are at least this far apart.
constexpr int kPollPresentMs = 20;
constexpr int kSampleRate = 44100;
constexpr int kToneAmplitude = 6000;

// Writes rgb (kScreenWidth*3 bytes a row) as a PNG into the new file `name`
// open on fd; false on any failure (the file is then removed).
bool WritePng(int fd, const char* name, const std::vector<png_byte>& rgb) {
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    std::remove(name);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(name);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * kScreenWidth * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

class Window final : public Backend {
 public:
  // --- video -------------------------------------------------------------
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
  std::uint32_t shownGeneration = 0;
  bool shownGraphics = false;
  bool converted = false;  // argb holds the surface of shownGeneration
  bool dirty = true;       // exposed, resized, or never shown
  std::int64_t lastPresentMs = 0;
  std::string error;

  // --- keyboard ----------------------------------------------------------
  std::deque<BiosKey> keys;
  Uint16 mod = 0;        // modifier state in event order
  int lastScancode = 0;  // of the last key press, for the scan code of its text
  bool composing = false;  // Alt held with keypad digits typed
  int composeValue = 0;

  // --- mouse -------------------------------------------------------------
  Uint32 latchedButtons = 0;  // pressed since the last poll
  int latchedX = 0, latchedY = 0;

  // --- quit --------------------------------------------------------------
  bool quit = false;
  int quitReads = 0;

  // --- tone --------------------------------------------------------------
  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;
  std::atomic<int> toneHz{0};
  double phase = 0.0;  // only the audio thread touches it while the device runs
  std::int64_t silentSinceMs = 0;

  ~Window() override { Shutdown(); }

  // At the end of the run: the tone's thread stops before this object goes.
  void Shutdown() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    audio = 0;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    // SDL itself is left to the end of the process: shutting it down unloads
    // the display drivers, whose own allocations would then look leaked.
  }

  bool Square() const { return Config().aspect == "square"; }
  int LogicalHeight() const { return Square() ? kScreenHeight : 480; }

  bool EnsureWindow() {
    if (window != nullptr) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing; nobody
    // could see or use such a window, so that counts as no display unless
    // asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    const bool blind = driver != nullptr &&
                       (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (blind && (wanted == nullptr || SDL_strcasecmp(wanted, driver) != 0)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("No available video device");
      return false;
    }
    int w = kScreenWidth, h = LogicalHeight();
    InitialSize(w, h);
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) return false;
    SDL_SetWindowMinimumSize(window, kScreenWidth / 4, kScreenHeight / 4);
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer != nullptr) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    }
    if (renderer == nullptr || texture == nullptr) {
      error = SDL_GetError();
      if (renderer != nullptr) SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      renderer = nullptr;
      window = nullptr;
      SDL_SetError("%s", error.c_str());
      return false;
    }
    // Motion only moves the pointer; the position is read when polled.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    mod = static_cast<Uint16>(SDL_GetModState());
    converted = false;
    dirty = true;
    return true;
  }

  // The largest whole multiple of the shown size that fits the desktop, or
  // the largest size that fits when that is much bigger; a fixed scale from
  // the settings wins.
  void InitialSize(int& w, int& h) const {
    const int lw = kScreenWidth, lh = LogicalHeight();
    const int scale = Config().scale;
    if (scale > 0) {
      w = lw * scale;
      h = lh * scale;
      return;
    }
    SDL_Rect usable{0, 0, lw, lh};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const int availW = usable.w - 16, availH = usable.h - 48;  // room for the frame
    if (availW <= 0 || availH <= 0) return;
    const double fit = std::min(static_cast<double>(availW) / lw, static_cast<double>(availH) / lh);
    const int whole = static_cast<int>(fit);
    if (whole >= 1 && whole * 1.25 >= fit) {
      w = lw * whole;
      h = lh * whole;
    } else {
      w = static_cast<int>(lw * fit);
      h = static_cast<int>(lh * fit);
    }
  }

  // Where the surface lands, in renderer output pixels: the largest rectangle
  // of the shown aspect, centred.
  SDL_Rect Viewport() const {
    int ow = kScreenWidth, oh = LogicalHeight();
    if (renderer != nullptr) SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const int lw = kScreenWidth, lh = LogicalHeight();
    SDL_Rect r{0, 0, ow, oh};
    if (static_cast<long>(ow) * lh > static_cast<long>(oh) * lw) {
      r.w = static_cast<int>(static_cast<long>(oh) * lw / lh);
    } else {
      r.h = static_cast<int>(static_cast<long>(ow) * lh / lw);
    }
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
  }

  void Show() {
    if (renderer == nullptr) return;
    const bool changed = screen.generation != shownGeneration || screen.graphicsOn != shownGraphics;
    if (!changed && !dirty) return;
    if (screen.graphicsOn && (!converted || screen.generation != shownGeneration)) {
      SurfaceToArgb(screen, argb.data(), kScreenWidth);
      SDL_UpdateTexture(texture, nullptr, argb.data(), kScreenWidth * 4);
      converted = true;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (screen.graphicsOn) {
      const SDL_Rect vp = Viewport();
      SDL_RenderCopy(renderer, texture, nullptr, &vp);
    }
    SDL_RenderPresent(renderer);
    shownGeneration = screen.generation;
    shownGraphics = screen.graphicsOn;
    dirty = false;
    lastPresentMs = HostMonotonicMs();
  }

  void Screenshot() {
    std::vector<png_byte> rgb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    std::size_t i = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t c = EgaToRgb(screen.palette[screen.pixels[y][x] & 15] & 63);
        rgb[i++] = static_cast<png_byte>(c >> 16);
        rgb[i++] = static_cast<png_byte>(c >> 8);
        rgb[i++] = static_cast<png_byte>(c);
      }
    }
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::string path;
    const int fd = NewScreenshotFile(tm, path);
    if (fd >= 0) WritePng(fd, path.c_str(), rgb);
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty = true;
  }

  void RequestQuit() {
    if (quit) return;
    quit = true;
    NoSound();
    if (window != nullptr) SDL_HideWindow(window);
  }

  bool OnKeyDown(const SDL_KeyboardEvent& e) {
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
    BiosKey k{};
    if (!winkeys::KeyDown(sc, m, k)) return false;
    keys.push_back(k);
    return true;
  }

  bool OnKeyUp(const SDL_KeyboardEvent& e) {
    mod = e.keysym.mod;
    if (e.keysym.scancode != SDL_SCANCODE_LALT || !composing) return false;
    composing = false;
    const int value = composeValue;
    composeValue = 0;
    if (value == 0) return false;
    keys.push_back(BiosKey{static_cast<std::uint8_t>(value), 0});
    return true;
  }

  bool OnText(const char* text) {
    // Left Alt and Ctrl combinations were taken from the key press itself.
    if ((mod & KMOD_LALT) != 0) return false;
    if ((mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0) return false;
    if (winkeys::IsKeypad(lastScancode)) return false;
    const std::string cp = winkeys::Utf8ToCp437(text);
    for (char c : cp) {
      const auto ch = static_cast<std::uint8_t>(c);
      std::uint8_t scan = winkeys::IsTextKey(lastScancode) ? winkeys::PcScan(lastScancode) : 0;
      if (scan == 0) scan = KeyForChar(ch).scan;
      lastScancode = 0;  // further characters of the same text have no key of their own
      keys.push_back(BiosKey{ch, scan});
    }
    return !cp.empty();
  }

  // Takes one event into the queues; true when it is input.
  bool Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        RequestQuit();
        return true;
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
        converted = false;
        dirty = true;
        return false;
      case SDL_KEYDOWN:
        return OnKeyDown(e.key);
      case SDL_KEYUP:
        return OnKeyUp(e.key);
      case SDL_TEXTINPUT:
        return OnText(e.text.text);
      case SDL_MOUSEBUTTONDOWN:
        latchedButtons |= SDL_BUTTON(e.button.button);
        latchedX = e.button.x;
        latchedY = e.button.y;
        return true;
      case SDL_MOUSEBUTTONUP:
        return true;
      default:
        return false;
    }
  }

  // Takes every pending event; true when any was input.
  bool Pump() {
    if (window == nullptr) return false;
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) input = Handle(e) || input;
    return input;
  }

  // Waits for one event up to ms (ms < 0: no limit) and takes it; true when
  // it was input.
  bool WaitOne(int ms) {
    const int cap = AudioIdleLeft();
    if (cap >= 0 && (ms < 0 || cap < ms)) ms = cap;
    SDL_Event e;
    const int got = ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms);
    CloseIdleAudio();
    return got != 0 && Handle(e);
  }

  BiosKey QuitKey() {
    if (++quitReads > kQuitReadLimit) Exit(0);
    return BiosKey{27, 1};
  }

  // --- Backend -----------------------------------------------------------

  bool KeyWaiting() override {
    Pump();
    if (dirty || HostMonotonicMs() - lastPresentMs >= kPollPresentMs) Show();
    return !keys.empty() || quit;
  }

  BiosKey ReadKey() override {
    for (;;) {
      Pump();
      if (!keys.empty()) {
        const BiosKey k = keys.front();
        keys.pop_front();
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

  bool MouseReset() override {
    if (window == nullptr) return false;
    SDL_ShowCursor(SDL_DISABLE);  // the driver starts with the pointer hidden
    latchedButtons = 0;
    return true;
  }

  void MouseShow() override {
    if (window != nullptr) SDL_ShowCursor(SDL_ENABLE);
  }

  void MouseHide() override {
    if (window != nullptr) SDL_ShowCursor(SDL_DISABLE);
  }

  // Window coordinates to surface pixels through the shown viewport; outside
  // it the nearest edge.
  void MapPointer(int wx, int wy, std::uint16_t& x, std::uint16_t& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ww <= 0 || wh <= 0) return;
    const SDL_Rect vp = Viewport();
    const double px = (wx + 0.5) * ow / ww - vp.x;
    const double py = (wy + 0.5) * oh / wh - vp.y;
    int mx = vp.w > 0 ? static_cast<int>(px * kScreenWidth / vp.w) : 0;
    int my = vp.h > 0 ? static_cast<int>(py * kScreenHeight / vp.h) : 0;
    if (px < 0) mx = 0;
    if (py < 0) my = 0;
    x = static_cast<std::uint16_t>(std::clamp(mx, 0, kScreenWidth - 1));
    y = static_cast<std::uint16_t>(std::clamp(my, 0, kScreenHeight - 1));
  }

  void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) override {
    buttons = 0;
    x = 0;
    y = 0;
    if (window == nullptr) return;
    Pump();
    int wx = 0, wy = 0;
    const Uint32 held = SDL_GetMouseState(&wx, &wy);
    // A click pressed and released between two polls still counts once, at
    // the place it was pressed.
    const Uint32 all = held | latchedButtons;
    if ((latchedButtons & ~held) != 0) {
      wx = latchedX;
      wy = latchedY;
    }
    latchedButtons = 0;
    if (quit) return;
    if ((all & SDL_BUTTON_LMASK) != 0) buttons |= 1;
    if ((all & SDL_BUTTON_RMASK) != 0) buttons |= 2;
    if ((all & SDL_BUTTON_MMASK) != 0) buttons |= 4;
    MapPointer(wx, wy, x, y);
  }

  void WaitInput(int timeoutMs) override {
    Show();
    if (window == nullptr) {
      if (timeoutMs > 0) SDL_Delay(static_cast<Uint32>(timeoutMs));
      return;
    }
    const std::int64_t deadline = timeoutMs < 0 ? -1 : HostMonotonicMs() + timeoutMs;
    for (;;) {
      if (Pump() || quit || !keys.empty()) return;
      Show();
      int ms = -1;
      if (deadline >= 0) {
        const std::int64_t left = deadline - HostMonotonicMs();
        if (left <= 0) return;
        ms = static_cast<int>(left);
      }
      if (WaitOne(ms)) {
        Pump();
        return;
      }
    }
  }

  void Delay(int ms) override {
    Show();
    if (window == nullptr) {
      if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
      return;
    }
    const std::int64_t deadline = HostMonotonicMs() + (ms > 0 ? ms : 0);
    for (;;) {
      Pump();
      Show();
      const std::int64_t left = deadline - HostMonotonicMs();
      if (left <= 0) return;
      WaitOne(static_cast<int>(left));
    }
  }

  static void AudioCallback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Window*>(user);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int n = len / static_cast<int>(sizeof(Sint16));
    const int hz = self->toneHz.load(std::memory_order_relaxed);
    if (hz <= 0) {
      SDL_memset(stream, 0, static_cast<std::size_t>(len));
      return;
    }
    const double step = static_cast<double>(hz) / kSampleRate;
    double p = self->phase;
    for (int i = 0; i < n; ++i) {
      out[i] = static_cast<Sint16>(p < 0.5 ? kToneAmplitude : -kToneAmplitude);
      p += step;
      while (p >= 1.0) p -= 1.0;
    }
    self->phase = p;
  }

  bool EnsureAudio() {
    if (audio != 0) return true;
    if (audioFailed) return false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioFailed = true;  // no sound device: the tone is silent
        return false;
      }
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Window::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    phase = 0.0;
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0) {
      audioFailed = true;
      return false;
    }
    return true;
  }

  // Milliseconds until a silent sound device is closed, -1 when none is open
  // or a tone sounds.
  int AudioIdleLeft() const {
    if (audio == 0 || toneHz.load() > 0) return -1;
    const std::int64_t left = kAudioIdleMs - (HostMonotonicMs() - silentSinceMs);
    return left < 1 ? 1 : static_cast<int>(left);
  }

  void CloseIdleAudio() {
    if (audio == 0 || toneHz.load() > 0) return;
    if (HostMonotonicMs() - silentSinceMs < kAudioIdleMs) return;
    SDL_CloseAudioDevice(audio);
    audio = 0;
  }

  void Sound(int hz) override {
    Show();
    if (hz <= 0) {
      NoSound();
      return;
    }
    if (hz > kSampleRate / 2) hz = kSampleRate / 2;
    if (!EnsureAudio()) return;
    toneHz.store(hz);
    SDL_PauseAudioDevice(audio, 0);
  }

  void NoSound() override {
    if (toneHz.exchange(0) > 0) silentSinceMs = HostMonotonicMs();
  }

  bool VideoOpen(const char*& err) override {
    if (!EnsureWindow()) {
      error = SDL_GetError();
      if (error.empty()) error = "no display";
      err = error.c_str();
      return false;
    }
    if (!quit) SDL_ShowWindow(window);
    dirty = true;
    Pump();
    Show();
    return true;
  }

  void VideoClose() override {
    // The window stays; with graphics off it shows black.
    dirty = true;
    Show();
  }

  void Present() override { Show(); }
  bool QuitRequested() override { return quit; }
  TimeOfDay HostTime() override { return HostLocalTime(); }
  void HostDate(int& year, int& month, int& day) override { HostLocalDate(year, month, day); }
  std::int64_t MonotonicMs() override { return HostMonotonicMs(); }
};

Window& W() {
  static Window instance;
  return instance;
}

}  // namespace

Backend* WindowBackend() { return &W(); }

}  // namespace plat
