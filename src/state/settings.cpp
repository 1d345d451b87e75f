// DKWARD.cfg: one value per line, in the fixed order of SettingsRecord.
#include "state/settings.h"

#include <cstdio>
#include <utility>

#include "platform/host/files.h"

namespace state {

SettingsRecord Settings{};
std::uint8_t activePattern = 0;

namespace {

// A line reader over the open file that knows the three line ends in use
// (CR LF, CR alone, LF alone).
struct LineReader {
  std::FILE* f;

  int Peek() {
    const int c = std::getc(f);
    if (c != EOF) std::ungetc(c, f);
    return c;
  }

  bool AtEnd() { return Peek() == EOF; }

  // Consumes the rest of the line and its line end.
  void SkipLine() {
    for (;;) {
      const int c = std::getc(f);
      if (c == EOF || c == '\n') return;
      if (c == '\r') {
        if (Peek() == '\n') std::getc(f);
        return;
      }
    }
  }

  // Spaces and tabs, a sign, then decimal digits; the rest of the line is
  // ignored. The value wraps modulo 2^32, so every field keeps its low bits.
  // False (nothing consumed past the blanks and sign) when no digit follows.
  bool ReadNumber(std::uint32_t& value) {
    if (AtEnd()) return false;
    int c = std::getc(f);
    while (c == ' ' || c == '\t') c = std::getc(f);
    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      c = std::getc(f);
    }
    if (c < '0' || c > '9') return false;
    std::uint32_t v = 0;
    while (c >= '0' && c <= '9') {
      v = v * 10u + static_cast<std::uint32_t>(c - '0');
      c = std::getc(f);
    }
    if (c != EOF) std::ungetc(c, f);
    value = negative ? 0u - v : v;
    SkipLine();
    return true;
  }

  // The line from its first character to its end, at most `capacity`
  // characters kept; false at the end of the file.
  bool ReadText(std::string& out, std::size_t capacity) {
    if (AtEnd()) return false;
    std::string text;
    for (;;) {
      const int c = Peek();
      if (c == EOF || c == '\r' || c == '\n') break;
      std::getc(f);
      if (text.size() < capacity) text.push_back(static_cast<char>(c));
    }
    SkipLine();
    out = std::move(text);
    return true;
  }
};

bool Read8(LineReader& r, std::uint8_t& field) {
  std::uint32_t v;
  if (!r.ReadNumber(v)) return false;
  field = static_cast<std::uint8_t>(v & 0xFFu);
  return true;
}

bool Read16(LineReader& r, std::uint16_t& field) {
  std::uint32_t v;
  if (!r.ReadNumber(v)) return false;
  field = static_cast<std::uint16_t>(v & 0xFFFFu);
  return true;
}

bool ReadSigned16(LineReader& r, std::int16_t& field) {
  std::uint16_t low;
  if (!Read16(r, low)) return false;
  field = static_cast<std::int16_t>(low);  // two's complement of the low 16 bits
  return true;
}

// Reads the lines in order; stops at the first one that cannot be read,
// leaving it and every later field as they were.
void ReadAll(LineReader& r, SettingsRecord& s) {
  if (!Read8(r, s.serialPort)) return;
  if (!Read8(r, s.dialMode)) return;
  if (!r.ReadText(s.password, 255)) return;
  if (!r.ReadText(s.spareText1, 80)) return;
  if (!Read8(r, s.spareNumber)) return;
  if (!r.ReadText(s.spareText2, 80)) return;
  if (!Read16(r, s.backPattern)) return;
  if (!Read8(r, s.backColour)) return;
  if (!Read8(r, s.backPen)) return;
  if (!Read8(r, s.panelFill)) return;
  if (!Read8(r, s.panelText)) return;
  if (!Read8(r, s.titleColour)) return;
  if (!Read8(r, s.barColour)) return;
  if (!Read16(r, s.mouseOff)) return;
  if (!Read8(r, s.alertMode)) return;
  if (!Read8(r, s.phoneKind)) return;
  if (!ReadSigned16(r, s.firstHour)) return;
  if (!Read8(r, s.printerOption)) return;
  Read8(r, s.paletteTwo);
}

}  // namespace

void ReadSettings(std::FILE* f) {
  LineReader reader{f};
  ReadAll(reader, Settings);
}

void LoadSettings() {
  std::FILE* f = plat::OpenReadStream(kConfigFile);
  if (f == nullptr) return;
  ReadSettings(f);
  std::fclose(f);
}

void RefreshActivePattern() { activePattern = static_cast<std::uint8_t>(Settings.backPattern & 0xFF); }

}  // namespace state
