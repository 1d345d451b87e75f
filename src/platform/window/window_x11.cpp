// The display's errors. Xlib's own handlers end the process at the first
// error on a window that another client destroyed and when the connection
// to the display breaks; then the note being typed would be lost. Here both
// are only noted, and the window back end leaves every screen as Esc would.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <atomic>

#include "platform/window/window_impl.h"

namespace plat::x11 {

namespace {

std::atomic<bool> windowGone{false};
std::atomic<bool> displayGone{false};
::Window ourWindow = 0;
Display* ourDisplay = nullptr;

int OnError(Display*, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == ourWindow)
    windowGone = true;
  return 0;  // any other failed request is not worth ending the program for
}

int OnIoError(Display*) { return 0; }  // the exit handler below says what happened

// Xlib ends the process when this returns, unless it is an exit handler.
void OnIoExit(Display*, void*) { displayGone = true; }

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  ourWindow = info.info.x11.window;
  ourDisplay = info.info.x11.display;
  XSetErrorHandler(&OnError);
  XSetIOErrorHandler(&OnIoError);
  XSetIOErrorExitHandler(ourDisplay, &OnIoExit, nullptr);
}

int ConnectionFd() { return ourDisplay != nullptr && !displayGone ? ConnectionNumber(ourDisplay) : -1; }

int QueuedEvents() { return ourDisplay != nullptr && !displayGone ? XEventsQueued(ourDisplay, QueuedAlready) : 0; }

bool WindowGone() { return windowGone; }
bool DisplayGone() { return displayGone; }

bool IsDestroyed(const SDL_SysWMmsg* msg, SDL_Window*) {
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == ourWindow) windowGone = true;
  return windowGone;
}

// A window manager that follows the desktop conventions names a window of
// its own on the root window, and that window names itself.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return true;  // not X11: the desktop's own way
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  auto named = [&](::Window on) -> ::Window {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window w = 0;
    if (XGetWindowProperty(d, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
      w = *reinterpret_cast<::Window*>(data);
    if (data != nullptr) XFree(data);
    return w;
  };
  const ::Window wm = named(DefaultRootWindow(d));
  return wm != 0 && named(wm) == wm;
}

}  // namespace plat::x11
