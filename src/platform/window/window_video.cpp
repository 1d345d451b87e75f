// The window's picture: the surface (or the text screen) scaled into the
// window by the program itself, or through the desktop's 3D driver when the
// settings ask for it; full screen.
#include <algorithm>
#include <cstring>

#include "platform/host/settings.h"
#include "platform/run/sessionbus.h"
#include "platform/window/window_impl.h"

namespace plat {

namespace {

constexpr const char* kTitle = "Deskward Plus 1.6";

}  // namespace

bool Window::Square() const { return Config().aspect == "square"; }
int Window::LogicalHeight() const { return Square() ? kScreenHeight : 480; }

bool Window::EnsureWindow() {
  if (window != nullptr) return true;
  if (hostGone) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the ending signals are ours
  // The window surface is filled here; no 3D driver is needed to show it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL looks for the session bus here (input methods, the screen saver);
  // where there is none it must not start one that outlives the program.
  HoldOffBusLaunch();
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  LetBusBe();
  if (started != 0) return false;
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
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  SDL_SetWindowMinimumSize(window, kScreenWidth / 4, kScreenHeight / 4);
  software = Config().renderer != "accelerated";
  if (!software && !CreateRenderer()) software = true;
  if (software && SDL_GetWindowSurface(window) == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_SetError("%s", error.c_str());
    return false;
  }
  x11::Watch(window);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window destroyed
  // Motion only moves the pointer; the position is read when polled.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
  mod = static_cast<Uint16>(SDL_GetModState());
  if (wakeEvent == 0) wakeEvent = SDL_RegisterEvents(1);
  if (x11::ConnectionFd() < 0 && wakeEvent != static_cast<Uint32>(-1)) waker.Start(wakeEvent);
  dirty = true;
  return true;
}

bool Window::CreateRenderer() {
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
  }
  if (renderer != nullptr && texture != nullptr) return true;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  return false;
}

// The largest whole multiple of the shown size that fits the desktop, or
// the largest size that fits when that is much bigger; a fixed scale from
// the settings wins.
void Window::InitialSize(int& w, int& h) const {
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

void Window::OutputSize(int& w, int& h) const {
  w = kScreenWidth;
  h = LogicalHeight();
  if (renderer != nullptr) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
  } else if (window != nullptr) {
    SDL_GetWindowSizeInPixels(window, &w, &h);
  }
}

// Where the surface lands, in output pixels: the largest rectangle of the
// shown aspect, centred.
SDL_Rect Window::Viewport() const {
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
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

void Window::Show() {
  if (!HostUsable()) return;
  const bool graphics = screen.graphicsOn;
  const bool changed = graphics != shownGraphics ||
                       (graphics ? screen.generation != shownGeneration : text::Generation() != shownText);
  if (!changed && !dirty) return;
  const std::uint8_t (*pixels)[kScreenWidth] = screen.pixels;
  const std::uint8_t* palette = screen.palette;
  if (!graphics) {
    text::Render(textPixels);
    pixels = textPixels;
    palette = kEgaDefaultPalette;
  }
  if (software) {
    ShowSoftware(pixels, palette);
  } else {
    ShowAccelerated(pixels, palette);
  }
  shownGeneration = screen.generation;
  shownText = text::Generation();
  shownGraphics = graphics;
  dirty = false;
  lastPresentMs = HostMonotonicMs();
}

// Scales into the window's own surface: each window column takes the colour
// of one surface column, and a window row that shows the same surface row as
// the one above is a copy of it. Only the rows that changed are converted
// and sent, unless the whole window needs drawing.
void Window::ShowSoftware(const std::uint8_t (*pixels)[kScreenWidth], const std::uint8_t* palette) {
  SDL_Surface* out = SDL_GetWindowSurface(window);
  if (out == nullptr || out->format->BytesPerPixel != 4) return;
  std::uint32_t colour[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = EgaToRgb(palette[i] & 63);
    colour[i] = SDL_MapRGB(out->format, c >> 16 & 255, c >> 8 & 255, c & 255);
  }
  const SDL_Rect vp = Viewport();
  const bool whole = dirty || std::memcmp(colour, shownColours, sizeof colour) != 0 || vp.x != shownViewport.x ||
                     vp.y != shownViewport.y || vp.w != shownViewport.w || vp.h != shownViewport.h ||
                     vp.w > out->w || vp.h > out->h;
  int first = 0, last = kScreenHeight - 1;  // surface rows to convert
  if (!whole) {
    while (first < kScreenHeight && std::memcmp(pixels[first], shownPixels[first], kScreenWidth) == 0) ++first;
    if (first == kScreenHeight) return;
    while (last > first && std::memcmp(pixels[last], shownPixels[last], kScreenWidth) == 0) --last;
  }
  if (static_cast<int>(columnOf.size()) != vp.w) {
    columnOf.resize(static_cast<std::size_t>(std::max(vp.w, 0)));
    for (int x = 0; x < vp.w; ++x) columnOf[x] = static_cast<int>(static_cast<long>(x) * kScreenWidth / vp.w);
  }
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  auto* base = static_cast<std::uint8_t*>(out->pixels);
  auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * out->pitch); };
  if (whole) {
    for (int y = 0; y < out->h; ++y) std::fill(row(y), row(y) + out->w, 0u);
  }
  const int h = std::min(vp.h, out->h - vp.y), w = std::min(vp.w, out->w - vp.x);
  // Window rows y0..y1 show surface rows first..last.
  const int y0 = static_cast<int>((static_cast<long>(first) * vp.h + kScreenHeight - 1) / kScreenHeight);
  const int y1 = std::min(h, static_cast<int>((static_cast<long>(last + 1) * vp.h + kScreenHeight - 1) / kScreenHeight)) - 1;
  int previous = -1;
  for (int y = y0; y <= y1; ++y) {
    const int sy = static_cast<int>(static_cast<long>(y) * kScreenHeight / vp.h);
    std::uint32_t* dst = row(vp.y + y) + vp.x;
    if (sy == previous) {
      std::memcpy(dst, row(vp.y + y - 1) + vp.x, static_cast<std::size_t>(w) * 4);
      continue;
    }
    const std::uint8_t* src = pixels[sy];
    for (int x = 0; x < w; ++x) dst[x] = colour[src[columnOf[x]] & 15];
    previous = sy;
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  std::memcpy(shownPixels[first], pixels[first], static_cast<std::size_t>(last - first + 1) * kScreenWidth);
  std::memcpy(shownColours, colour, sizeof colour);
  shownViewport = vp;
  if (whole) {
    SDL_UpdateWindowSurface(window);
  } else if (y1 >= y0) {
    const SDL_Rect band{vp.x, vp.y + y0, w, y1 - y0 + 1};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  }
}

void Window::ShowAccelerated(const std::uint8_t (*pixels)[kScreenWidth], const std::uint8_t* palette) {
  std::uint32_t colour[16];
  for (int i = 0; i < 16; ++i) colour[i] = 0xFF000000u | EgaToRgb(palette[i] & 63);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) argb[y * kScreenWidth + x] = colour[pixels[y][x] & 15];
  SDL_UpdateTexture(texture, nullptr, argb.data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect vp = Viewport();
  SDL_RenderCopy(renderer, texture, nullptr, &vp);
  SDL_RenderPresent(renderer);
}

// With a window manager, full screen is its job. Without one nobody would
// resize the window for it, so the window itself is moved over the whole
// display and back.
void Window::ToggleFullScreen() {
  dirty = true;
  if (ownFullScreen) {
    ownFullScreen = false;
    SDL_SetWindowSize(window, windowedBounds.w, windowedBounds.h);
    SDL_SetWindowPosition(window, windowedBounds.x, windowedBounds.y);
    SDL_SetWindowBordered(window, SDL_TRUE);
    return;
  }
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full || x11::HasWindowManager(window)) {
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return;
  SDL_GetWindowPosition(window, &windowedBounds.x, &windowedBounds.y);
  SDL_GetWindowSize(window, &windowedBounds.w, &windowedBounds.h);
  ownFullScreen = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, display.x, display.y);
  SDL_SetWindowSize(window, display.w, display.h);
  SDL_RaiseWindow(window);
}

}  // namespace plat
