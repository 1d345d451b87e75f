// The code page 437 codec, over the glyph table's Unicode column; the
// character of each code, from the host's iconv table.
#include "platform/cp437.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/surface.h"

namespace plat {

namespace {

// Converts whole texts between code page 437 and UTF-8, and single codes to characters and back.
// The text functions use the font's glyph column directly, while the single-character functions
// use two tables built through iconv on first use, with the glyph column filling the gaps. Bad
// input does not stop a text conversion: a replacement goes out, a counter goes up and reading
// continues.
void PutUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Searches the glyph column from code 1 upwards, so the lowest code wins if two show the same
// character. Values below 0x80 are returned as they are, which is why the caller must drop control
// characters first.
int CodeOf(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int code = 1; code < 256; ++code)
    if (code >= 0x80 || code < 0x20)
      if (kCp437Unicode[code] == cp) return code;
  return -1;
}

// One character of `s` from `i`; false for an invalid sequence (i moves on).
bool NextCodePoint(std::string_view s, std::size_t& i, std::uint32_t& cp) {
  // The caller must make sure that i is inside s.
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = 0;
  if (lead < 0x80) {
    cp = lead;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    return false;
  }
  // On a failure i stays at the byte that did not fit, so that byte is read afresh as the next
  // character: C3 41 gives one failure and then 'A'.
  for (int n = 0; n < extra; ++n, ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
  }
  // The least value that needs each number of continuation bytes. C0 80 decodes to 0, below the
  // 0x80 for one extra byte, and is refused as overlong.
  static const std::uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  return cp >= kLeast[extra] && cp <= 0x10FFFF;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0) {
      out.push_back(' ');
    } else if (code < 0x80 && code >= 0x20) {
      out.push_back(c);
    } else {
      PutUtf8(kCp437Unicode[code], out);
    }
  }
  return out;
}

// Adds to `unmapped` without clearing it, so a caller can sum over several texts but must set it
// before the first.
std::string Utf8ToCp437(std::string_view utf8, char replacement, int& unmapped) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::uint32_t cp = 0;
    if (!NextCodePoint(utf8, i, cp)) {
      out.push_back(replacement);
      ++unmapped;
      continue;
    }
    if (cp == '\t') {
      out.push_back(' ');
      continue;
    }
    if (cp == '\n') {
      out.push_back('\n');
      continue;
    }
    // Dropped without being counted; Tab and line feed were handled above.
    if (cp < 0x20 || cp == 0x7F) continue;
    const int code = CodeOf(cp);
    if (code < 0) {
      out.push_back(replacement);
      ++unmapped;
    } else {
      out.push_back(static_cast<char>(code));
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
  // One UTF-32 character takes four of the eight bytes, so exactly four must be left; any other
  // amount counts as no character.
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 4) return 0;
  // Put together byte by byte, so the host's byte order does not matter. The top byte is made
  // unsigned first to keep the shift by 24 out of an int's sign bit.
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

Tables Build() {
  Tables t;
  // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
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
  // Code 0 is left out because it shows a space, which belongs to code 0x20; hence 255 entries and
  // the index code - 1.
  for (int code = 1; code < 256; ++code) t.back[code - 1] = {t.toUnicode[code], static_cast<std::uint8_t>(code)};
  // A stable sort keeps equal characters in code order, so the search below finds the lowest code.
  std::stable_sort(t.back.begin(), t.back.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return t;
}

const Tables& T() {
  // Built by the first call and kept, so iconv is opened only once.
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
  // lower_bound stops at the first entry not below ch, which may be the end or a larger character;
  // both mean that there is no code.
  return it != back.end() && it->first == ch ? it->second : -1;
}

}  // namespace plat
