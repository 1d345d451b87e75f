#include "ui/event.h"

#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace ui {

EventRecord EventState{};
std::uint8_t mousePresent = 0;
std::uint8_t clockHeld = 0;

namespace {
void DrawClockText(int x, int y, const plat::TimeOfDay& t) {
  SetColor(0);
  int hour = t.hour % 12;
  if (hour == 0) hour = 12;
  OutTextXY(x, y + 1, TwoDigits(hour));
  OutTextXY(x + 16, y + 1, ":");
  OutTextXY(x + 25, y + 1, TwoDigits(t.minute));
  OutTextXY(x + 50, y + 1, t.hour < 12 ? "AM" : "PM");
}

// Milliseconds until hundredth 1 of the next minute's second 0: the first
// moment at which the clock must change.
int MsUntilClockChange() {
  const plat::TimeOfDay t = plat::GetTime();
  const int intoMinute = (t.second * 100 + t.hundredth) * 10;
  int ms = 60000 - intoMinute + 10;
  if (t.second == 0 && t.hundredth < 1) ms = 10 - t.hundredth * 10;
  return ms < 1 ? 1 : ms;
}
}  // namespace

std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  if (s.size() == 1) s.insert(s.begin(), '0');
  return s;
}

void TickClock(int x, int y, std::uint8_t hidden) {
  if (clockHeld == 1 || hidden != 0) return;
  const plat::TimeOfDay t = plat::GetTime();
  if (t.second != 0) return;
  if (t.hundredth >= 1 && t.hundredth <= 13) FillBox(x - 5, y, x + 70, y + 8, 0, 7, 1);
  DrawClockText(x, y, t);
}

void DrawClock(int x, int y, std::uint8_t hidden) {
  if (hidden != 0) return;
  FillBox(x - 5, y, x + 70, y + 8, 0, 7, 1);
  DrawClockText(x, y, plat::GetTime());
}

void DetectMouse() { mousePresent = plat::MouseReset() ? 1 : 0; }
void ShowMouse() { plat::MouseShow(); }
void HideMouse() { plat::MouseHide(); }
void PollMouse() { plat::MouseState(EventState.mouseButtons, EventState.mouseX, EventState.mouseY); }

// The wait of the PC program polled in a tight loop. This one makes the same
// passes but sleeps between them until the next input or the next moment the
// clock must change, so an idle program uses no CPU. The PC loop's forced
// clock redraw after 2,000,000 idle passes is made after kForcedClockRedrawMs
// of waiting instead, once per call.
void WaitEvent() {
  EventState.mouseButtons = 0;
  EventState.key = 255;
  EventState.extKey = 0;
  if (mousePresent == 1) ShowMouse();
  const std::int64_t start = plat::MonotonicMs();
  bool forced = false;
  for (;;) {
    TickClock(525, 1, 0);
    if (plat::KeyWaiting()) {
      const plat::BiosKey k = plat::ReadKey();
      EventState.key = k.ch;
      if (k.ch == 0) EventState.extKey = k.scan;
    }
    if (EventState.key != 255) break;
    if (mousePresent == 1) {
      PollMouse();
      if (EventState.mouseButtons != 0) {
        plat::Delay(20);
        break;
      }
    }
    const std::int64_t waited = plat::MonotonicMs() - start;
    if (!forced && waited >= kForcedClockRedrawMs) {
      DrawClock(525, 1, 0);
      forced = true;
    }
    int timeout = MsUntilClockChange();
    if (!forced) {
      const std::int64_t untilForced = kForcedClockRedrawMs - waited;
      if (untilForced < timeout) timeout = static_cast<int>(untilForced < 1 ? 1 : untilForced);
    }
    plat::WaitInput(timeout);
  }
  if (mousePresent == 1) HideMouse();
}

void WaitKey() {
  const plat::BiosKey k = plat::ReadKey();
  EventState.key = k.ch;
  EventState.extKey = k.scan;
}

bool LeftClickIn(int x1, int y1, int x2, int y2) {
  return EventState.mouseButtons == 1 && EventState.mouseX >= x1 && EventState.mouseX <= x2 &&
         EventState.mouseY >= y1 && EventState.mouseY <= y2;
}

bool AnyClickIn(int x1, int y1, int x2, int y2) {
  return EventState.mouseButtons != 0 && EventState.mouseX >= x1 && EventState.mouseX <= x2 &&
         EventState.mouseY >= y1 && EventState.mouseY <= y2;
}

bool LeftClickInside(int x1, int y1, int x2, int y2) { return LeftClickIn(x1 + 1, y1 + 1, x2 - 1, y2 - 1); }
bool AnyClickInside(int x1, int y1, int x2, int y2) { return AnyClickIn(x1 + 1, y1 + 1, x2 - 1, y2 - 1); }

bool KeyIs(char lower) {
  return EventState.key == static_cast<std::uint8_t>(lower) ||
         EventState.key == static_cast<std::uint8_t>(lower - 'a' + 'A');
}

bool ScanIs(std::uint8_t scan) { return EventState.key == 0 && EventState.extKey == scan; }

void ClearEvent() {
  EventState.key = 0;
  EventState.extKey = 0;
  EventState.mouseButtons = 0;
}

void ClearKeyAndButtons() {
  EventState.key = 0;
  EventState.mouseButtons = 0;
}

}  // namespace ui
