// Keyboard, mouse, waits and the tone, as the PC firmware and mouse driver
// gave them. The active back end (window or headless) provides them.
#pragma once
#include <cstdint>

namespace plat {

struct BiosKey {
  std::uint8_t ch;    // character code, 0 for keys without one
  std::uint8_t scan;  // keyboard scan code
};

bool KeyWaiting();
// Waits for a key and takes it from the buffer.
BiosKey ReadKey();

// Mouse driver function 0: true when a pointer is present.
bool MouseReset();
void MouseShow();
void MouseHide();
// Mouse driver function 3.
void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y);

// Shows the surface, then sleeps until an input event arrives or timeoutMs
// have passed (timeoutMs < 0: no limit).
void WaitInput(int timeoutMs);
// Shows the surface, then waits ms milliseconds.
void Delay(int ms);
void Sound(int hz);
void NoSound();

// Graphics mode of the back end: the window shows the surface while it is on.
bool VideoOpen(const char*& error);
void VideoClose();
void Present();

// Overwrites every copy the back end keeps of keys already read (a key is
// wiped from the queue as it is read; this reaches the host's event buffers).
// Keys typed ahead and not read yet stay.
void ForgetTypedKeys();

// The user closed the window: waits then read Esc again and again.
bool QuitRequested();

// Translates a scan code of the PC keyboard and a printable character to the
// pair the BIOS would give for an unshifted or shifted key; used by both back
// ends and by tests to script typing. Returns scan 0 for unknown characters.
BiosKey KeyForChar(std::uint8_t ch);

}  // namespace plat

namespace plat::text {

// The keys a terminal names, and the modifiers it sends with them (the
// values of xterm's modifier parameter, less one).
enum class TermName : std::uint8_t {
  kNone, kEnter, kTab, kBackspace, kEscape, kUp, kDown, kLeft, kRight, kInsert, kDelete,
  kHome, kEnd, kPageUp, kPageDown, kBegin, kFunction,
};
constexpr std::uint8_t kTermShift = 1, kTermAlt = 2, kTermCtrl = 4;

// A key typed for the program on the text screen: the BIOS pair and, when
// the key gave a character, that character (also one without a CP437 form).
// A key read as a terminal reads it is `direct`: then `name` (with
// `function` 1-12 for the function keys) or, for kNone, the character code in
// `ch` (0 is a NUL), goes with the modifiers `mods`, and the BIOS pair is
// only for the organizer's screens.
struct TermKey {
  BiosKey bios;
  char32_t ch;
  bool direct = false;
  TermName name = TermName::kNone;
  std::uint8_t function = 0;
  std::uint8_t mods = 0;
};

}  // namespace plat::text
