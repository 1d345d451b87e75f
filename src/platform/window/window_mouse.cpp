// The window's pointer as the mouse driver gives it: buttons and a position
// on the 640x350 screen.
#include <algorithm>

#include "platform/window/window_impl.h"

namespace plat {

bool Window::MouseReset() {
  if (!HostUsable()) return false;
  SDL_ShowCursor(SDL_DISABLE);  // the driver starts with the pointer hidden
  latch.Disarm();
  return true;
}

void Window::MouseShow() {
  if (!HostUsable()) return;
  Pump();  // presses made before this wait are not for it
  latch.Arm();
  SDL_ShowCursor(SDL_ENABLE);
}

void Window::MouseHide() {
  latch.Disarm();
  if (HostUsable()) SDL_ShowCursor(SDL_DISABLE);
}

void Window::MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
  buttons = 0;
  x = 0;
  y = 0;
  if (!HostUsable()) return;
  Pump();
  int wx = 0, wy = 0;
  const Uint32 held = SDL_GetMouseState(&wx, &wy);
  // A click pressed and released between two polls still counts once, at
  // the place it was pressed.
  int px = wx, py = wy;
  const Uint32 pressed = latch.Take(px, py);
  const Uint32 all = held | pressed;
  if ((pressed & ~held) != 0) {
    wx = px;
    wy = py;
  }
  if (quit || !HostUsable()) return;
  if ((all & SDL_BUTTON_LMASK) != 0) buttons |= 1;
  if ((all & SDL_BUTTON_RMASK) != 0) buttons |= 2;
  if ((all & SDL_BUTTON_MMASK) != 0) buttons |= 4;
  MapPointer(wx, wy, x, y);
}

// Window coordinates to surface pixels through the shown viewport; outside
// it the nearest edge.
void Window::MapPointer(int wx, int wy, std::uint16_t& x, std::uint16_t& y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  OutputSize(ow, oh);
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

}  // namespace plat
