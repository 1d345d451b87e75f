// Code page 437 and UTF-8: the character of each code (the host's iconv
// table, and the font's glyph column where iconv has none) and the one
// UTF-8 codec of the program.
#include "platform/core/cp437.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/surface.h"

namespace plat {

std::u32string Utf8ToUnicode(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra;
    std::uint32_t cp;
    if (lead < 0x80) {
      extra = 0;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07u;
    } else {
      ++i;  // a stray continuation byte or an invalid lead
      out.push_back(kMalformed);
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int n = 0; n < extra; ++n, ++j) {
      if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3Fu);
    }
    i = j;
    static const std::uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    const bool bad = !ok || cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000);
    out.push_back(bad ? kMalformed : static_cast<char32_t>(cp));
  }
  return out;
}

std::string UnicodeToUtf8(char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  // Most text is plain ASCII, the same in both: taken whole up to the first
  // code that is not.
  std::size_t plain = 0;
  while (plain < cp437.size() && cp437[plain] >= 0x20 && cp437[plain] < 0x7F) ++plain;
  out.append(cp437.data(), plain);
  cp437.remove_prefix(plain);
  for (const char ch : cp437) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (code >= 0x20 && code < 0x7F) {  // the same in both
      out.push_back(ch);
      continue;
    }
    const std::uint32_t c = Cp437ToUnicode(code);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {  // the code page reaches no further than the first plane
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool PrintableAscii(std::string_view text) {
  // Eight bytes at a time: none with its top bit set, none below 0x20, none
  // equal to 0x7F (the tests for a byte below a value and for a zero byte,
  // exact once no byte has its top bit).
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    const std::uint64_t del = w ^ (0x7F * kOnes);
    if ((w & kTops) != 0 || ((w - 0x20 * kOnes) & ~w & kTops) != 0 || ((del - kOnes) & ~del & kTops) != 0)
      return false;
  }
  for (; at < text.size(); ++at)
    if (text[at] < 0x20 || text[at] >= 0x7F) return false;
  return true;
}

std::string Utf8ToCp437(std::string_view utf8, char replacement, int& unmapped) {
  std::string out;
  // Plain printable ASCII is the same in both: taken whole up to the first
  // byte that is not (a character never begins inside ASCII).
  std::size_t plain = 0;
  while (plain < utf8.size() && utf8[plain] >= 0x20 && utf8[plain] < 0x7F) ++plain;
  out.assign(utf8.data(), plain);
  utf8.remove_prefix(plain);
  if (utf8.empty()) return out;
  for (const char32_t ch : Utf8ToUnicode(utf8)) {
    if (ch == U'\n') {
      out.push_back('\n');
    } else if (ch == U'\t') {
      out.push_back(' ');
    } else if (ch >= 0x20 && ch != 0x7F) {
      const int code = UnicodeToCp437(ch);
      if (code < 0) ++unmapped;
      out.push_back(code < 0 ? replacement : static_cast<char>(code));
    }
  }
  return out;
}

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
