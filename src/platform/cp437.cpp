#include "platform/cp437.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/surface.h"

namespace plat {

namespace {

struct Tables {
  std::array<char32_t, 256> toUnicode{};
  // (character, code) sorted by character, for the way back.
  std::array<std::pair<char32_t, std::uint8_t>, 255> back{};
};

// The code's character through iconv, 0 when iconv has none.
char32_t ThroughIconv(iconv_t cd, std::uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 4) return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

Tables Build() {
  Tables t;
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  for (int code = 0; code < 256; ++code) {
    char32_t u = 0;
    if (code >= 0x20 && code < 0x7F) {
      u = static_cast<char32_t>(code);
    } else if (code >= 0x80 && cd != reinterpret_cast<iconv_t>(-1)) {
      u = ThroughIconv(cd, static_cast<std::uint8_t>(code));
    }
    if (u == 0) u = kCp437Unicode[code];  // glyph codes, or no iconv table at all
    t.toUnicode[code] = code == 0 ? U' ' : u;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  for (int code = 1; code < 256; ++code) t.back[code - 1] = {t.toUnicode[code], static_cast<std::uint8_t>(code)};
  std::stable_sort(t.back.begin(), t.back.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return t;
}

const Tables& T() {
  static const Tables tables = Build();
  return tables;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return T().toUnicode[code]; }

int UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  const auto& back = T().back;
  const auto it = std::lower_bound(back.begin(), back.end(), ch,
                                   [](const auto& e, char32_t c) { return e.first < c; });
  return it != back.end() && it->first == ch ? it->second : -1;
}

}  // namespace plat
