/*
 * Turns SDL scan codes into BIOS keys and terminal keys by looking each key up in one table, built
 * on first use and only read afterwards. Lookups go through RowOf, which answers null for a key
 * without a row. KeyDown picks a column of the row by the modifiers held; TermKeyDown works out a
 * name or a character from the same row and then calls KeyDown to add the BIOS form. Printable
 * keys without Ctrl or Alt are refused by both, because their characters arrive as typed text,
 * which Utf8ToCp437 converts separately.
 */
#include "platform/window/window_keys.h"

#include <SDL.h>

#include <array>
#include <cstddef>

#include "platform/core/cp437.h"
#include "platform/core/surface.h"

namespace plat::winkeys {

namespace {

// kNone must stay the value zero: BuildTable starts from a zeroed table, and a row never set is
// recognised by this kind. The other kinds decide how Shift and Num Lock are read and whether a
// plain press is left to text input.
enum Kind : std::uint8_t { kNone, kText, kKeypad, kOther };

struct Row {
  BiosKey normal, shift, ctrl, alt;  // scan 0: the column gives nothing
  Kind kind;
};

constexpr int kTableSize = SDL_SCANCODE_KP_PERIOD + 2;  // through the 102nd key
using Table = std::array<Row, kTableSize>;

constexpr BiosKey K(int ch, int scan) {
  return BiosKey{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
}
// Scan 0 is what marks a column as empty; a character of 0 does not, since cursor and function
// keys have that too.
constexpr BiosKey kNo{0, 0};

// Fills the table by SDL scan code. Each call of `set` replaces a whole row, so a change to a
// single column has to come after it.
Table BuildTable() {
  Table t{};
  auto set = [&t](int sc, Kind kind, BiosKey n, BiosKey s, BiosKey c, BiosKey a) {
    t[static_cast<std::size_t>(sc)] = Row{n, s, c, a, kind};
  };

  // Letters: Ctrl gives the control code, Alt only the scan code.
  static const std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                               36, 37, 38, 50, 49, 24, 25, 16, 19,
                                               31, 20, 22, 47, 17, 45, 21, 44};
  // SDL numbers A to Z in sequence, so one index serves the key, the character and the control
  // code: C is i = 2, scan 46, and Ctrl+C gives code 3.
  for (int i = 0; i < 26; ++i) {
    const int scan = kLetterScan[i];
    set(SDL_SCANCODE_A + i, kText, K('a' + i, scan), K('A' + i, scan), K(i + 1, scan), K(0, scan));
  }

  // The digit row. Alt+digit gives scan 120-131; Ctrl works only on 2, 6, -.
  static const char kDigits[] = "1234567890";
  static const char kDigitsShift[] = "!@#$%^&*()";
  // SDL puts 0 after 9, as the keyboard does, hence the strings that end in 0: i = 9 is the 0 key,
  // with scan 11 and Alt scan 129.
  for (int i = 0; i < 10; ++i) {
    const int scan = 2 + i;
    set(SDL_SCANCODE_1 + i, kText, K(kDigits[i], scan), K(kDigitsShift[i], scan), kNo,
        K(0, 120 + i));
  }
  // Character 0 with scan 3 is a real key here. The loop above left this column empty, so these
  // two lines must follow it.
  t[SDL_SCANCODE_2].ctrl = K(0, 3);
  t[SDL_SCANCODE_6].ctrl = K(30, 7);
  set(SDL_SCANCODE_MINUS, kText, K('-', 12), K('_', 12), K(31, 12), K(0, 130));
  set(SDL_SCANCODE_EQUALS, kText, K('=', 13), K('+', 13), kNo, K(0, 131));
  set(SDL_SCANCODE_LEFTBRACKET, kText, K('[', 26), K('{', 26), K(27, 26), K(0, 26));
  set(SDL_SCANCODE_RIGHTBRACKET, kText, K(']', 27), K('}', 27), K(29, 27), K(0, 27));
  set(SDL_SCANCODE_BACKSLASH, kText, K('\\', 43), K('|', 43), K(28, 43), K(0, 43));
  set(SDL_SCANCODE_NONUSHASH, kText, K('\\', 43), K('|', 43), K(28, 43), K(0, 43));
  set(SDL_SCANCODE_SEMICOLON, kText, K(';', 39), K(':', 39), kNo, K(0, 39));
  set(SDL_SCANCODE_APOSTROPHE, kText, K('\'', 40), K('"', 40), kNo, K(0, 40));
  set(SDL_SCANCODE_GRAVE, kText, K('`', 41), K('~', 41), kNo, K(0, 41));
  set(SDL_SCANCODE_COMMA, kText, K(',', 51), K('<', 51), kNo, K(0, 51));
  set(SDL_SCANCODE_PERIOD, kText, K('.', 52), K('>', 52), kNo, K(0, 52));
  set(SDL_SCANCODE_SLASH, kText, K('/', 53), K('?', 53), kNo, K(0, 53));
  set(SDL_SCANCODE_SPACE, kText, K(' ', 57), K(' ', 57), K(' ', 57), K(' ', 57));
  set(SDL_SCANCODE_NONUSBACKSLASH, kText, K('\\', 86), K('|', 86), kNo, kNo);

  set(SDL_SCANCODE_ESCAPE, kOther, K(27, 1), K(27, 1), K(27, 1), K(0, 1));
  set(SDL_SCANCODE_BACKSPACE, kOther, K(8, 14), K(8, 14), K(127, 14), K(0, 14));
  set(SDL_SCANCODE_TAB, kOther, K(9, 15), K(0, 15), K(0, 148), K(0, 165));
  set(SDL_SCANCODE_RETURN, kOther, K(13, 28), K(13, 28), K(10, 28), K(0, 28));

  // F1-F10: plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113.
  for (int i = 0; i < 10; ++i) {
    set(SDL_SCANCODE_F1 + i, kOther, K(0, 59 + i), K(0, 84 + i), K(0, 94 + i), K(0, 104 + i));
  }
  set(SDL_SCANCODE_F11, kOther, K(0, 133), K(0, 135), K(0, 137), K(0, 139));
  set(SDL_SCANCODE_F12, kOther, K(0, 134), K(0, 136), K(0, 138), K(0, 140));

  // The grey cursor block.
  set(SDL_SCANCODE_INSERT, kOther, K(0, 82), K(0, 82), K(0, 146), K(0, 162));
  set(SDL_SCANCODE_DELETE, kOther, K(0, 83), K(0, 83), K(0, 147), K(0, 163));
  set(SDL_SCANCODE_HOME, kOther, K(0, 71), K(0, 71), K(0, 119), K(0, 151));
  set(SDL_SCANCODE_END, kOther, K(0, 79), K(0, 79), K(0, 117), K(0, 159));
  set(SDL_SCANCODE_PAGEUP, kOther, K(0, 73), K(0, 73), K(0, 132), K(0, 153));
  set(SDL_SCANCODE_PAGEDOWN, kOther, K(0, 81), K(0, 81), K(0, 118), K(0, 161));
  set(SDL_SCANCODE_UP, kOther, K(0, 72), K(0, 72), K(0, 141), K(0, 152));
  set(SDL_SCANCODE_DOWN, kOther, K(0, 80), K(0, 80), K(0, 145), K(0, 160));
  set(SDL_SCANCODE_LEFT, kOther, K(0, 75), K(0, 75), K(0, 115), K(0, 155));
  set(SDL_SCANCODE_RIGHT, kOther, K(0, 77), K(0, 77), K(0, 116), K(0, 157));

  // The keypad: the normal column is Num Lock on (the digit with the cursor
  // key's scan code), the shift column Num Lock off; Shift inverts Num Lock.
  struct Pad { int sc; char digit; int scan; int ctrlScan; };
  static const Pad kPad[] = {
      {SDL_SCANCODE_KP_7, '7', 71, 119}, {SDL_SCANCODE_KP_8, '8', 72, 141},
      {SDL_SCANCODE_KP_9, '9', 73, 132}, {SDL_SCANCODE_KP_4, '4', 75, 115},
      {SDL_SCANCODE_KP_5, '5', 76, 143}, {SDL_SCANCODE_KP_6, '6', 77, 116},
      {SDL_SCANCODE_KP_1, '1', 79, 117}, {SDL_SCANCODE_KP_2, '2', 80, 145},
      {SDL_SCANCODE_KP_3, '3', 81, 118}, {SDL_SCANCODE_KP_0, '0', 82, 146},
      {SDL_SCANCODE_KP_PERIOD, '.', 83, 147},
  };
  // The Alt column stays empty so that Alt with a keypad digit gives no BIOS key.
  for (const Pad& p : kPad) {
    set(p.sc, kKeypad, K(p.digit, p.scan), K(0, p.scan), K(0, p.ctrlScan), kNo);
  }
  set(SDL_SCANCODE_KP_DIVIDE, kKeypad, K('/', 53), K('/', 53), K(0, 149), K(0, 164));
  set(SDL_SCANCODE_KP_MULTIPLY, kKeypad, K('*', 55), K('*', 55), K(0, 150), K(0, 55));
  set(SDL_SCANCODE_KP_MINUS, kKeypad, K('-', 74), K('-', 74), K(0, 142), K(0, 74));
  set(SDL_SCANCODE_KP_PLUS, kKeypad, K('+', 78), K('+', 78), K(0, 144), K(0, 78));
  set(SDL_SCANCODE_KP_ENTER, kKeypad, K(13, 28), K(13, 28), K(10, 28), K(0, 166));
  return t;
}

const Table& TheTable() {
  // Built once, at the first call, and kept until the program ends, so the row pointers handed out
  // by RowOf stay valid.
  static const Table table = BuildTable();
  return table;
}

const Row* RowOf(int scancode) {
  // The range is checked before the cast, which would turn a negative scan code into a huge index.
  if (scancode < 0 || scancode >= kTableSize) return nullptr;
  const Row& row = TheTable()[static_cast<std::size_t>(scancode)];
  return row.kind == kNone ? nullptr : &row;
}

// Tells the keys that follow Num Lock from the rest of the keypad (/ * - + and Enter), which
// ignore it.
bool IsPadDigitKey(int scancode) {
  return KeypadDigit(scancode) >= 0 || scancode == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

// Alt wins over Ctrl, and Ctrl over Shift: Ctrl+Shift+F1 gives scan 94, and with Alt held as well
// 104. `out` is written only when the result is true.
bool KeyDown(int scancode, const Modifiers& mods, BiosKey& out) {
  const Row* row = RowOf(scancode);
  if (row == nullptr) return false;
  BiosKey k;
  if (mods.alt) {
    k = row->alt;
  } else if (mods.ctrl) {
    k = row->ctrl;
  } else if (row->kind == kText) {
    return false;
  } else if (row->kind == kKeypad && IsPadDigitKey(scancode)) {
    // The two flags cancel each other: keypad 7 gives '7' with Num Lock or Shift alone, and the
    // Home scan code 71 with both or neither.
    k = (mods.numLock != mods.shift) ? row->normal : row->shift;
  } else {
    k = mods.shift ? row->shift : row->normal;
  }
  // The test is on the scan code, not the character: Ctrl+2 has character 0 and must pass, while
  // Ctrl+1 has an empty column and is dropped.
  if (k.scan == 0) return false;
  out = k;
  return true;
}

namespace {

text::TermName NamedKey(int scancode) {
  using text::TermName;
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return TermName::kEscape;
    case SDL_SCANCODE_BACKSPACE: return TermName::kBackspace;
    case SDL_SCANCODE_TAB: return TermName::kTab;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return TermName::kEnter;
    case SDL_SCANCODE_INSERT: return TermName::kInsert;
    case SDL_SCANCODE_DELETE: return TermName::kDelete;
    case SDL_SCANCODE_HOME: return TermName::kHome;
    case SDL_SCANCODE_END: return TermName::kEnd;
    case SDL_SCANCODE_PAGEUP: return TermName::kPageUp;
    case SDL_SCANCODE_PAGEDOWN: return TermName::kPageDown;
    case SDL_SCANCODE_UP: return TermName::kUp;
    case SDL_SCANCODE_DOWN: return TermName::kDown;
    case SDL_SCANCODE_LEFT: return TermName::kLeft;
    case SDL_SCANCODE_RIGHT: return TermName::kRight;
    default: break;
  }
  // All twelve share one name; TermKeyDown adds the number that tells them apart.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return TermName::kFunction;
  return TermName::kNone;
}

// The keypad's digit keys with Num Lock off: the cursor block, and the middle.
text::TermName PadKey(int scancode) {
  using text::TermName;
  switch (scancode) {
    case SDL_SCANCODE_KP_7: return TermName::kHome;
    case SDL_SCANCODE_KP_8: return TermName::kUp;
    case SDL_SCANCODE_KP_9: return TermName::kPageUp;
    case SDL_SCANCODE_KP_4: return TermName::kLeft;
    case SDL_SCANCODE_KP_5: return TermName::kBegin;
    case SDL_SCANCODE_KP_6: return TermName::kRight;
    case SDL_SCANCODE_KP_1: return TermName::kEnd;
    case SDL_SCANCODE_KP_2: return TermName::kDown;
    case SDL_SCANCODE_KP_3: return TermName::kPageDown;
    case SDL_SCANCODE_KP_0: return TermName::kInsert;
    case SDL_SCANCODE_KP_PERIOD: return TermName::kDelete;
    default: return TermName::kNone;
  }
}

}  // namespace

// Builds the key in a local and copies it to `out` at the end, so a false result leaves `out`
// untouched.
bool TermKeyDown(int scancode, const Modifiers& mods, char32_t layoutChar, text::TermKey& out) {
  const Row* row = RowOf(scancode);
  if (row == nullptr) return false;
  text::TermKey k{};
  k.direct = true;
  k.mods = static_cast<std::uint8_t>((mods.shift ? text::kTermShift : 0) | (mods.ctrl ? text::kTermCtrl : 0) |
                                     (mods.alt ? text::kTermAlt : 0));
  if (row->kind == kKeypad && IsPadDigitKey(scancode)) {
    // Shift inverts Num Lock and is used up by it.
    k.mods = static_cast<std::uint8_t>(k.mods & ~text::kTermShift);
    if (mods.numLock != mods.shift) k.ch = static_cast<char32_t>(row->normal.ch);
    else k.name = PadKey(scancode);
  } else if (row->kind == kKeypad && scancode != SDL_SCANCODE_KP_ENTER) {
    // Both columns of these four keys hold the same character, so Shift changes nothing and is not
    // reported.
    k.mods = static_cast<std::uint8_t>(k.mods & ~text::kTermShift);
    k.ch = static_cast<char32_t>(row->normal.ch);  // / * - +
  } else if (row->kind == kText) {
    if (!mods.ctrl && !mods.alt) return false;
    // Zero and anything outside printable ASCII, such as an accented letter, fall back to the
    // key's US character.
    const bool usLayout = layoutChar < 0x20 || layoutChar > 0x7E;
    char32_t c = usLayout ? static_cast<char32_t>(row->normal.ch) : layoutChar;
    // A letter is raised by its own value, wherever the layout puts it. For other characters the
    // shift column describes the US key only, so it is used when the key carries its US character:
    // '2' becomes '@'.
    if (mods.shift && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    else if (mods.shift && (usLayout || c == row->normal.ch)) c = static_cast<char32_t>(row->shift.ch);
    k.ch = c;
    k.mods = static_cast<std::uint8_t>(k.mods & ~text::kTermShift);
  } else {
    k.name = NamedKey(scancode);
    if (k.name == text::TermName::kNone) return false;
    // F1 to F12 have consecutive scan codes, so F1 gives 1 and F12 gives 12.
    if (k.name == text::TermName::kFunction) k.function = static_cast<std::uint8_t>(scancode - SDL_SCANCODE_F1 + 1);
  }
  // The result is ignored on purpose: Ctrl+1 has no BIOS key but is still a terminal key. The full
  // `mods` are passed, not the trimmed `k.mods`, since KeyDown needs Shift to choose the column.
  KeyDown(scancode, mods, k.bios);
  out = k;
  return true;
}

std::uint8_t PcScan(int scancode) {
  const Row* row = RowOf(scancode);
  // Only the normal column identifies the key itself; the others may hold a code for the
  // combination, as F1 has 59 alone but 94 with Ctrl.
  return row == nullptr ? 0 : row->normal.scan;
}

bool IsTextKey(int scancode) {
  const Row* row = RowOf(scancode);
  return row != nullptr && row->kind == kText;
}

bool IsKeypad(int scancode) {
  const Row* row = RowOf(scancode);
  return row != nullptr && row->kind == kKeypad;
}

int KeypadDigit(int scancode) {
  // SDL numbers keypad 0 after 9, so it can't share the range below and is tested apart.
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return scancode - SDL_SCANCODE_KP_1 + 1;
  }
  return -1;
}

namespace {
// Control characters are no text; every other character with a code page 437
// form (the glyphs at codes 1-31 among them, such as the section sign at 21)
// is kept.
int Cp437Of(std::uint32_t cp) {
  // Drops codes 0-31 and 127-159, so tabs and line ends in the text vanish too. The caller takes a
  // negative result as "no byte".
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;
  return UnicodeToCp437(static_cast<char32_t>(cp));
}
}  // namespace

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (const char32_t cp : Utf8ToUnicode(utf8)) {
    const int code = Cp437Of(static_cast<std::uint32_t>(cp));
    // Codes from 128 up may turn negative as a `char`, but the byte is the same; each character
    // adds at most one.
    if (code >= 0) out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace plat::winkeys
