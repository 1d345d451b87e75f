// The vCard reader as it was first written: every line a string, every
// property its own vectors. Slow, but plain to read; the reader in
// src/exchange must give the same cards for every text (the vCard tests
// and the vcard fuzz target hold it to that).
#include "vcard_reader_reference.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace reference {

using exchange::VCard;
using exchange::VProperty;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Splits at unescaped `sep` and removes the escapes.
std::vector<std::string> SplitValue(const std::string& value, char sep) {
  std::vector<std::string> parts(1);
  const char stops[] = {'\\', sep, '\0'};
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t stop = value.find_first_of(stops, at);
    parts.back().append(value, at, stop == std::string::npos ? std::string::npos : stop - at);
    if (stop == std::string::npos) break;
    if (value[stop] == sep) {
      parts.emplace_back();
      at = stop + 1;
    } else if (stop + 1 < value.size()) {
      const char n = value[stop + 1];
      parts.back().push_back(n == 'n' || n == 'N' ? '\n' : n);
      at = stop + 2;
    } else {
      parts.back().push_back('\\');  // a backslash at the very end stays
      at = stop + 1;
    }
  }
  return parts;
}

// The part of a content line before its value, upper case ("" when it has no ':').
std::string HeadOf(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == ':') return Upper(line.substr(0, i));
  }
  return std::string();
}

bool QuotedPrintable(const std::string& head) { return head.find("QUOTED-PRINTABLE") != std::string::npos; }

// Logical lines: a line that begins with a space or a tab continues the one
// before (the folding of RFC 6350 and 2425); a quoted-printable value that
// ends with '=' goes on in the next line (vCard 2.1's soft line break).
// Each content line of the text, unfolded (a folded line's continuation, or
// a quoted-printable value's soft line break, joined to it), handed to `use`
// one at a time.
void ForEachUnfolded(const std::string& text, const std::function<void(const std::string&)>& use) {
  std::string line;
  bool have = false;
  bool softBreak = false;
  std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
  while (at < text.size()) {
    // The next physical line, ended by CR LF, LF or a lone CR.
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view physical(text.data() + at, end - at);
    at = end == text.size() ? end : end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (softBreak) {
      line.pop_back();  // the '='
      line += physical;
    } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && have) {
      line += physical.substr(1);
    } else {
      if (have) use(line);
      line.assign(physical);
      have = true;
    }
    softBreak = !line.empty() && line.back() == '=' && QuotedPrintable(HeadOf(line));
  }
  if (have) use(line);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '=' && i + 2 < v.size() && HexDigit(v[i + 1]) >= 0 &&
        HexDigit(v[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(v[i + 1]) * 16 + HexDigit(v[i + 2])));
      i += 2;
    } else {
      out.push_back(v[i]);
    }
  }
  return out;
}

// ISO-8859-1 (and the printable part of Windows-1252 that it shares) as UTF-8.
std::string Latin1ToUtf8(const std::string& v) {
  std::string out;
  for (const char ch : v) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// name[;param...]:value, with quoted parameter values that may hold ':' or ';'.
bool ParseLine(const std::string& line, VProperty& p) {
  std::size_t i = 0;
  bool quoted = false;
  std::vector<std::string> head(1);
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ':') {
      break;
    } else if (!quoted && c == ';') {
      head.emplace_back();
    } else {
      head.back().push_back(c);
    }
  }
  if (i >= line.size()) return false;
  std::string name = Upper(head[0]);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(0, dot + 1);  // the group
  p.name = name;
  bool qp = false;
  std::string charset;
  for (std::size_t k = 1; k < head.size(); ++k) {
    const std::size_t eq = head[k].find('=');
    const std::string key = Upper(head[k].substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Upper(head[k].substr(eq + 1));
    if (eq == std::string::npos) {
      if (key == "QUOTED-PRINTABLE") {
        qp = true;  // vCard 2.1 names the encoding alone
      } else {
        p.types.push_back(Lower(head[k]));  // vCard 2.1: TEL;WORK;FAX
      }
    } else if (key == "TYPE") {
      for (const std::string& t : SplitValue(head[k].substr(eq + 1), ',')) p.types.push_back(Lower(t));
    } else if (key == "ENCODING") {
      qp = qp || value == "QUOTED-PRINTABLE";
    } else if (key == "CHARSET") {
      charset = value;
    }
  }
  std::string value = line.substr(i + 1);
  if (qp) value = DecodeQuotedPrintable(value);
  if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "WINDOWS-1252") value = Latin1ToUtf8(value);
  p.components = SplitValue(value, ';');
  return true;
}

}  // namespace

std::vector<VCard> ParseVCards(const std::string& text) {
  std::vector<VCard> cards;
  VCard card;
  bool started = false;  // a BEGIN was seen: the card is kept at the next BEGIN or the end
  bool inside = false;
  ForEachUnfolded(text, [&](const std::string& line) {
    VProperty p;
    if (!ParseLine(line, p)) return;
    std::string value = p.components.empty() ? std::string() : Upper(p.components[0]);
    value.erase(value.find_last_not_of(" \t") + 1);  // "BEGIN:VCARD " as some programs write it
    const bool vcard = value == "VCARD";
    if (vcard && p.name == "BEGIN") {
      if (started) cards.push_back(card);
      card = VCard{};
      started = inside = true;
    } else if (vcard && p.name == "END") {
      inside = false;
    } else if (inside) {
      card.properties.push_back(std::move(p));
    }
  });
  if (started) cards.push_back(card);
  return cards;
}

}  // namespace reference
