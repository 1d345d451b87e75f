/*
 * Turns a character into the pair of character and scan code that a PC keyboard gives for it. A
 * switch answers keys such as Esc and Enter, control codes are traced back to their letter, and
 * the rest are looked up in row strings, where the position gives the scan code.
 */
#include <cstring>

#include "platform/core/input.h"

namespace plat {

namespace {
// Scan codes of the PC keyboard's main block, US layout, unshifted and shifted.
const char kRow2[] = "1234567890-=";
// Must match the plain row place by place, since one index serves both.
const char kRow2Shift[] = "!@#$%^&*()_+";
const char kRow16[] = "qwertyuiop[]";
const char kRow16Shift[] = "QWERTYUIOP{}";
const char kRow30[] = "asdfghjkl;'`";
const char kRow30Shift[] = "ASDFGHJKL:\"~";
const char kRow44[] = "zxcvbnm,./";
const char kRow44Shift[] = "ZXCVBNM<>?";

// strchr also finds the closing zero, so '\0' is ruled out here; it would otherwise count as a key
// past the row's end.
int Find(const char* row, char c) {
  const char* p = std::strchr(row, c);
  return (p == nullptr || c == '\0') ? -1 : static_cast<int>(p - row);
}
}  // namespace

BiosKey KeyForChar(std::uint8_t ch) {
  switch (ch) {
    case 27: return {27, 1};
    case 13: return {13, 28};
    case 8: return {8, 14};
    case 9: return {9, 15};
    case ' ': return {' ', 57};
    case '\\': return {'\\', 43};
    case '|': return {'|', 43};
    default: break;
  }
  // The switch has already taken 8, 9 and 13. Code 3 becomes 'c', index 2 in the row from 44,
  // which gives scan code 46.
  if (ch >= 1 && ch <= 26) {  // Ctrl+letter
    BiosKey k = KeyForChar(static_cast<std::uint8_t>('a' + ch - 1));
    return {ch, k.scan};
  }
  const char c = static_cast<char>(ch);
  struct RowDef { const char* plain; const char* shifted; int first; };
  static const RowDef kRows[] = {{kRow2, kRow2Shift, 2}, {kRow16, kRow16Shift, 16},
                                 {kRow30, kRow30Shift, 30}, {kRow44, kRow44Shift, 44}};
  for (const RowDef& row : kRows) {
    int i = Find(row.plain, c);
    if (i < 0) i = Find(row.shifted, c);
    if (i >= 0) {
      int scan = row.first + i;
      if (row.first == 30 && i == 11) scan = 41;  // the grave accent key
      return {ch, static_cast<std::uint8_t>(scan)};
    }
  }
  return {ch, 0};
}

}  // namespace plat
