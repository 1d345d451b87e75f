// The code page 437 codec, over the glyph table's Unicode column.
#include "platform/cp437.h"

#include <cstdint>

#include "platform/surface.h"

namespace plat {

namespace {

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

int CodeOf(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int code = 1; code < 256; ++code)
    if (code >= 0x80 || code < 0x20)
      if (kCp437Unicode[code] == cp) return code;
  return -1;
}

// One character of `s` from `i`; false for an invalid sequence (i moves on).
bool NextCodePoint(std::string_view s, std::size_t& i, std::uint32_t& cp) {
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
  for (int n = 0; n < extra; ++n, ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
  }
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

}  // namespace plat
