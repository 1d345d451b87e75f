// Code page 437 and Unicode, both ways. The upper half comes from the host's
// iconv table; the glyphs at codes 1-31 and 127 (which iconv reads as control
// characters) from the font's own table.
#pragma once
#include <cstdint>

namespace plat {

// The character a CP437 code shows; code 0 gives U+0020.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code that shows the character, -1 when there is none.
int UnicodeToCp437(char32_t ch);

}  // namespace plat
