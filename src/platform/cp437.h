// Text between code page 437 (the data files) and UTF-8 (the host).
#pragma once
#include <string>
#include <string_view>

namespace plat {

// UTF-8 of code page 437 text. Code 0, an empty cell, becomes a space.
std::string Cp437ToUtf8(std::string_view cp437);

// Code page 437 of UTF-8 text. Line ends stay; Tab becomes a space and the
// other control characters are dropped; a character with no code page 437 form becomes
// `replacement` and is counted in `unmapped`, as is an invalid byte sequence.
std::string Utf8ToCp437(std::string_view utf8, char replacement, int& unmapped);

}  // namespace plat
