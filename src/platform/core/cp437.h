// Text between code page 437 (the data files) and UTF-8 (the host).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 of code page 437 text. Code 0, an empty cell, becomes a space.
std::string Cp437ToUtf8(std::string_view cp437);

// Code page 437 of UTF-8 text. Line ends stay; Tab becomes a space and the
// other control characters are dropped; a character with no code page 437 form becomes
// `replacement` and is counted in `unmapped`, as is an invalid byte sequence.
std::string Utf8ToCp437(std::string_view utf8, char replacement, int& unmapped);

// Text that reads the same in both: printable ASCII (0x20-0x7E) alone.
bool PrintableAscii(std::string_view text);

// The characters of a UTF-8 text, a malformed sequence giving kMalformed
// (which has no code page 437 form), and one character's UTF-8.
constexpr char32_t kMalformed = U'\uFFFD';
std::u32string Utf8ToUnicode(std::string_view utf8);
std::string UnicodeToUtf8(char32_t ch);

// The character a code shows, and back. The upper half comes from the host's
// iconv table; the glyphs at codes 1-31 and 127 (which iconv reads as control
// characters) from the font's own table. Code 0 shows a space; a character
// without a code gives -1.
char32_t Cp437ToUnicode(std::uint8_t code);
int UnicodeToCp437(char32_t ch);

}  // namespace plat
