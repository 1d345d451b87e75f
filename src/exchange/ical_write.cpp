// The export's event lines. Text values are escaped (backslash, semicolon,
// comma and the control characters the library names) and every line is
// folded where the library folds it: after the last semicolon, colon or
// space among its first 74 octets, else before the last character that
// begins within them, so that no fold falls inside a UTF-8 character.
#include "exchange/ical_write.h"

#include <cstdio>
#include <string_view>

#include "platform/core/clock.h"

namespace exchange {

namespace {

constexpr std::size_t kLineLength = 75;

// Where the next folded piece of `line` begins, `from` being where this one
// does.
std::size_t NextPiece(std::string_view line, std::size_t from) {
  const std::size_t left = line.size() - from;
  if (left < kLineLength) return line.size();
  for (std::size_t at = from + kLineLength - 2; at > from; --at) {
    const char c = line[at];
    if (c == ';' || c == ':' || c == ' ') return at + 1;
  }
  for (std::size_t at = from + kLineLength - 1; at > from; --at) {
    const auto c = static_cast<unsigned char>(line[at]);
    if ((c & 0x80) == 0 || (c & 0xC0) == 0xC0) return at;
  }
  return from + kLineLength - 1;
}

void AppendFolded(std::string& out, std::string& line) {
  line += "\r\n";  // the line end counts as part of the line's last piece
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t next = NextPiece(line, at);
    if (at != 0) out += "\r\n ";
    out.append(line.data() + at, next - at);
    at = next;
  }
}

void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\n': line += "\\n"; break;
      case '\t': line += "\\t"; break;
      case '\r': line += "\\r"; break;
      case '\b': line += "\\b"; break;
      case '\f': line += "\\f"; break;
      case ';':
      case ',':
      case '\\':
        line.push_back('\\');
        line.push_back(c);
        break;
      default: line.push_back(c);
    }
  }
}

void TextLine(std::string& out, std::string& line, const char* name, std::string_view text) {
  line.assign(name);
  line.push_back(':');
  AppendEscaped(line, text);
  AppendFolded(out, line);
}

void DateLine(std::string& out, std::string& line, const char* name, long days, int hour) {
  int y, m, d;
  plat::CivilFromDays(days, y, m, d);
  char value[32];
  if (hour < 0) {
    std::snprintf(value, sizeof value, ";VALUE=DATE:%04d%02d%02d", y, m, d);
  } else {
    std::snprintf(value, sizeof value, ":%04d%02d%02dT%02d0000", y, m, d, hour);
  }
  line.assign(name);
  line += value;
  AppendFolded(out, line);
}

}  // namespace

std::string IcalStamp(int year, int month, int day, int hour, int minute, int second) {
  char s[24];
  std::snprintf(s, sizeof s, "%04d%02d%02dT%02d%02d%02dZ", year, month, day, hour, minute, second);
  return s;
}

void AppendIcalEvent(std::string& out, const IcalEvent& e, const std::string& stamp) {
  thread_local std::string line;
  out += "BEGIN:VEVENT\r\n";
  TextLine(out, line, "UID", e.uid);
  line.assign("DTSTAMP:");
  line += stamp;
  AppendFolded(out, line);
  const long day = plat::DaysFromCivil(e.year, e.month, e.day);
  if (e.hour < 0) {
    DateLine(out, line, "DTSTART", day, -1);
    DateLine(out, line, "DTEND", day + 1, -1);
  } else {
    DateLine(out, line, "DTSTART", day + e.hour / 24, e.hour % 24);
    DateLine(out, line, "DTEND", day + (e.hour + 1) / 24, (e.hour + 1) % 24);
  }
  TextLine(out, line, "SUMMARY", e.summary);
  if (!e.description.empty()) TextLine(out, line, "DESCRIPTION", e.description);
  if (e.yearly) out += "RRULE:FREQ=YEARLY\r\n";
  out += "END:VEVENT\r\n";
}

}  // namespace exchange
