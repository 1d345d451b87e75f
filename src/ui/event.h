// The shared input record, the two waits, the mouse and the title-bar clock.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

struct EventRecord {
  std::uint8_t key;            // character code; 255 no key; 0 see extKey
  std::uint8_t extKey;         // scan code (see WaitEvent / WaitKey)
  std::uint16_t mouseButtons;  // bit 0 left, 1 right, 2 middle; 0 after a key
  std::uint16_t mouseX, mouseY;
};

extern EventRecord EventState;
extern std::uint8_t mousePresent;
extern std::uint8_t clockHeld;

// Character codes that callers test.
enum : std::uint8_t { kKeyBackspace = 8, kKeyEnter = 13, kKeyEsc = 27 };

// Scan codes that callers test.
enum : std::uint8_t {
  kScanEsc = 1, kScanEnter = 28, kScanF1 = 59, kScanF5 = 63, kScanF6 = 64, kScanF7 = 65,
  kScanF9 = 67, kScanF10 = 68, kScanHome = 71, kScanUp = 72, kScanPgUp = 73,
  kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
  kScanInsert = 82, kScanDelete = 83, kScanAltA = 30, kScanAltD = 32,
};

void WaitEvent();
void WaitKey();
void DetectMouse();
void ShowMouse();
void HideMouse();
void PollMouse();
void TickClock(int x, int y, std::uint8_t hidden);
void DrawClock(int x, int y, std::uint8_t hidden);
std::string TwoDigits(int n);

// A click of the left button alone inside the inclusive box.
bool LeftClickIn(int x1, int y1, int x2, int y2);
// A click of any button inside the inclusive box.
bool AnyClickIn(int x1, int y1, int x2, int y2);
// The same two inside the open box: its bounds are outside.
bool LeftClickInside(int x1, int y1, int x2, int y2);
bool AnyClickInside(int x1, int y1, int x2, int y2);
// The key is the lower-case letter or its capital.
bool KeyIs(char lower);
// The key is the named key of that scan code, one without a character code.
bool ScanIs(std::uint8_t scan);
// Forgets the event read last: no key, no scan code, no button.
void ClearEvent();
// Forgets the key and the buttons of the event read last; its scan code
// stays for the commands tested after it.
void ClearKeyAndButtons();

// How long WaitEvent may wait without an event before it redraws the clock
// once (the forced redraw).
constexpr int kForcedClockRedrawMs = 5000;

}  // namespace ui
