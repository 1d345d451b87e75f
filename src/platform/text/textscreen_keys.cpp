#include "platform/text/textscreen_keys.h"

#include "platform/core/cp437.h"

namespace plat::text {

namespace {

struct Named {
  std::uint8_t scan;
  int key;  // a VTermKey, or a character for Alt combinations
  int mod;
};

constexpr int kChar = 0x40000000;  // marks a character rather than a VTermKey
constexpr int S = VTERM_MOD_SHIFT, C = VTERM_MOD_CTRL, A = VTERM_MOD_ALT;

// BIOS scan codes of keys without a character code.
const Named kNamed[] = {
    {72, VTERM_KEY_UP, 0},        {80, VTERM_KEY_DOWN, 0},      {75, VTERM_KEY_LEFT, 0},
    {77, VTERM_KEY_RIGHT, 0},     {71, VTERM_KEY_HOME, 0},      {79, VTERM_KEY_END, 0},
    {73, VTERM_KEY_PAGEUP, 0},    {81, VTERM_KEY_PAGEDOWN, 0},  {82, VTERM_KEY_INS, 0},
    {83, VTERM_KEY_DEL, 0},       {15, VTERM_KEY_TAB, S},       {141, VTERM_KEY_UP, C},
    {145, VTERM_KEY_DOWN, C},     {115, VTERM_KEY_LEFT, C},     {116, VTERM_KEY_RIGHT, C},
    {119, VTERM_KEY_HOME, C},     {117, VTERM_KEY_END, C},      {132, VTERM_KEY_PAGEUP, C},
    {118, VTERM_KEY_PAGEDOWN, C}, {146, VTERM_KEY_INS, C},      {147, VTERM_KEY_DEL, C},
    {133, VTERM_KEY_FUNCTION(11), 0}, {134, VTERM_KEY_FUNCTION(12), 0},
    {135, VTERM_KEY_FUNCTION(11), S}, {136, VTERM_KEY_FUNCTION(12), S},
    {137, VTERM_KEY_FUNCTION(11), C}, {138, VTERM_KEY_FUNCTION(12), C},
    {139, VTERM_KEY_FUNCTION(11), A}, {140, VTERM_KEY_FUNCTION(12), A},
};

// Alt with a letter or digit: the scan code of the key's row.
const char kAltRow16[] = "qwertyuiop";
const char kAltRow30[] = "asdfghjkl";
const char kAltRow44[] = "zxcvbnm";
const char kAltDigits[] = "1234567890-=";

bool Lookup(std::uint8_t scan, int& key, int& mod) {
  for (const Named& n : kNamed) {
    if (n.scan != scan) continue;
    key = n.key;
    mod = n.mod;
    return true;
  }
  mod = 0;
  if (scan >= 59 && scan <= 68) key = VTERM_KEY_FUNCTION(scan - 58);
  else if (scan >= 84 && scan <= 93) key = VTERM_KEY_FUNCTION(scan - 83), mod = S;
  else if (scan >= 94 && scan <= 103) key = VTERM_KEY_FUNCTION(scan - 93), mod = C;
  else if (scan >= 104 && scan <= 113) key = VTERM_KEY_FUNCTION(scan - 103), mod = A;
  else if (scan >= 16 && scan <= 25) key = kChar | kAltRow16[scan - 16], mod = A;
  else if (scan >= 30 && scan <= 38) key = kChar | kAltRow30[scan - 30], mod = A;
  else if (scan >= 44 && scan <= 50) key = kChar | kAltRow44[scan - 44], mod = A;
  else if (scan >= 120 && scan <= 131) key = kChar | kAltDigits[scan - 120], mod = A;
  else return false;
  return true;
}

VTermKey VTermKeyOf(TermName name, int function) {
  switch (name) {
    case TermName::kEnter: return VTERM_KEY_ENTER;
    case TermName::kTab: return VTERM_KEY_TAB;
    case TermName::kBackspace: return VTERM_KEY_BACKSPACE;
    case TermName::kEscape: return VTERM_KEY_ESCAPE;
    case TermName::kUp: return VTERM_KEY_UP;
    case TermName::kDown: return VTERM_KEY_DOWN;
    case TermName::kLeft: return VTERM_KEY_LEFT;
    case TermName::kRight: return VTERM_KEY_RIGHT;
    case TermName::kInsert: return VTERM_KEY_INS;
    case TermName::kDelete: return VTERM_KEY_DEL;
    case TermName::kHome: return VTERM_KEY_HOME;
    case TermName::kEnd: return VTERM_KEY_END;
    case TermName::kPageUp: return VTERM_KEY_PAGEUP;
    case TermName::kPageDown: return VTERM_KEY_PAGEDOWN;
    case TermName::kFunction: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(function));
    case TermName::kBegin:
    case TermName::kNone: break;
  }
  return VTERM_KEY_NONE;
}

// Ctrl with a character as xterm sends it by default: the control code of
// a letter, NUL for Space, 2 and @, the codes 27-31 and 127 on the digit row
// and on [ \ ] ^ _ / ? ~; any other character goes as it is.
char32_t WithCtrl(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return c & 0x1F;
  switch (c) {
    case ' ': case '2': case '@': return 0;
    case '3': case '[': return 27;
    case '4': case '\\': return 28;
    case '5': case ']': return 29;
    case '6': case '^': case '~': return 30;
    case '7': case '_': case '/': case '-': return 31;
    case '8': case '?': return 127;
    default: return c;
  }
}

// A key read as a terminal reads it, with its modifiers, as xterm sends it.
void SendDirect(VTerm* vt, const TermKey& k, std::string& sent) {
  int mods = k.mods & (VTERM_MOD_SHIFT | VTERM_MOD_ALT | VTERM_MOD_CTRL);
  const int alt = mods & VTERM_MOD_ALT;
  auto send = [vt](char32_t c, int withAlt) {
    vterm_keyboard_unichar(vt, static_cast<uint32_t>(c), static_cast<VTermModifier>(withAlt));
  };
  switch (k.name) {
    case TermName::kNone:  // Alt goes as an ESC before the character
      send((mods & VTERM_MOD_CTRL) != 0 ? WithCtrl(k.ch) : k.ch, alt);
      return;
    case TermName::kEnter: send('\r', alt); return;
    case TermName::kEscape: send(27, alt); return;
    case TermName::kBackspace: send((mods & VTERM_MOD_CTRL) != 0 ? 8 : 127, alt); return;
    case TermName::kTab:  // Shift+Tab is the back tab; Ctrl leaves a Tab
      if ((mods & VTERM_MOD_SHIFT) == 0) return send('\t', alt);
      mods &= ~VTERM_MOD_CTRL;
      break;
    default: break;
  }
  if (k.name == TermName::kBegin) {
    // The terminal has no key for the keypad's middle: it is sent as the
    // cursor keys are in the present cursor-key mode, with the final E.
    const std::size_t from = sent.size();
    vterm_keyboard_key(vt, VTERM_KEY_UP, static_cast<VTermModifier>(mods));
    if (sent.size() > from && sent.back() == 'A') sent.back() = 'E';
    return;
  }
  vterm_keyboard_key(vt, VTermKeyOf(k.name, k.function), static_cast<VTermModifier>(mods));
}

}  // namespace

void SendKey(VTerm* vt, const TermKey& k, std::string& sent) {
  if (k.direct) {
    SendDirect(vt, k, sent);
    return;
  }
  if (k.ch >= 0x20 && k.ch != 0x7F) {
    vterm_keyboard_unichar(vt, static_cast<uint32_t>(k.ch), VTERM_MOD_NONE);
    return;
  }
  const std::uint8_t ch = k.bios.ch;
  switch (ch) {
    case 13: vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE); return;
    case 8: vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE); return;
    case 9: vterm_keyboard_key(vt, VTERM_KEY_TAB, VTERM_MOD_NONE); return;
    case 27: vterm_keyboard_key(vt, VTERM_KEY_ESCAPE, VTERM_MOD_NONE); return;
    default: break;
  }
  if (ch == 0 || ch == 0xE0) {
    int key = 0, mod = 0;
    if (!Lookup(k.bios.scan, key, mod)) return;
    if ((key & kChar) != 0)
      vterm_keyboard_unichar(vt, static_cast<uint32_t>(key & 0xFF), static_cast<VTermModifier>(mod));
    else
      vterm_keyboard_key(vt, static_cast<VTermKey>(key), static_cast<VTermModifier>(mod));
    return;
  }
  // Control codes (Ctrl+C is 3) go as they are; other codes as the
  // character they show.
  const uint32_t c = ch < 0x20 || ch == 0x7F ? ch : static_cast<uint32_t>(Cp437ToUnicode(ch));
  vterm_keyboard_unichar(vt, c, VTERM_MOD_NONE);
}

}  // namespace plat::text
