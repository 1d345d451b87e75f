// How the window's keyboard becomes BIOS keys: one fixed table keyed by the
// SDL scan code (the USB usage id of the physical key), and the conversion of
// typed text to code page 437. Pure functions, so they are tested without a
// window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/input.h"

namespace plat::winkeys {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;      // left Alt only; right Alt is the layout's AltGr
  bool numLock = false;
};

// The BIOS key a key press gives. False when the press gives nothing by
// itself: printable keys without Ctrl or Alt (their characters arrive as text
// in the user's layout), modifier keys, keys the PC keyboard lacks, and
// combinations the BIOS drops.
bool KeyDown(int scancode, const Modifiers& mods, BiosKey& out);

// The key a press gives a program on the text screen, as a terminal reads
// it: a named key (Shift, Ctrl and Alt held with it kept), a keypad key by Num
// Lock, or with Ctrl or Alt a key of the main block as its character, shifted
// with Shift (`layoutChar` is what the user's layout puts on the key
// unshifted, 0 for the US layout). False when the press gives nothing by
// itself: printable keys without Ctrl or Alt (their characters arrive as
// text), modifier keys and keys the PC keyboard lacks.
bool TermKeyDown(int scancode, const Modifiers& mods, char32_t layoutChar, text::TermKey& out);

// The PC scan code of the key at this SDL scan code, 0 when there is none.
std::uint8_t PcScan(int scancode);

// Printable keys of the main block: their characters come from text input.
bool IsTextKey(int scancode);

// Keys of the numeric keypad (their text input is ignored: the press itself
// gives the key).
bool IsKeypad(int scancode);

// The digit of a keypad digit key, -1 for other keys (Alt+digits composes a
// character code).
int KeypadDigit(int scancode);

// The code page 437 bytes of a UTF-8 text. Characters without a code page 437
// form, control characters and malformed sequences are dropped.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace plat::winkeys
