// vCard content lines, written and read.
#include "exchange/vformat.h"

#include <algorithm>

namespace exchange {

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

// The physical lines, ended by CR LF, LF or a lone CR.
std::vector<std::string> PhysicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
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
std::vector<std::string> Unfolded(const std::string& text) {
  std::vector<std::string> lines;
  bool softBreak = false;
  for (const std::string& line : PhysicalLines(text)) {
    if (softBreak) {
      lines.back().pop_back();  // the '='
      lines.back() += line;
    } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
    const std::string& last = lines.back();
    softBreak = !last.empty() && last.back() == '=' && QuotedPrintable(HeadOf(last));
  }
  return lines;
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

const VProperty* VCard::Find(const std::string& name) const {
  for (const VProperty& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

void AppendContentLine(std::string& out, std::string_view nameAndParams, const std::string_view* components,
                       std::size_t count) {
  // The line is folded as it is escaped: a fold comes before the octet that
  // would pass 75 octets, never inside a UTF-8 character (an escape's
  // backslash and its character may stand on either side of one).
  std::size_t width = 0;
  const auto put = [&](const char* bytes, std::size_t length) {
    if (width + length > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(bytes, length);
    width += length;
  };
  // Octets that need neither an escape nor care for a character's length,
  // as many as the line has room for at a time.
  const auto putPlain = [&](const char* bytes, std::size_t length) {
    while (length > 0) {
      if (width == 75) {
        out += "\r\n ";
        width = 1;
      }
      const std::size_t take = std::min(length, 75 - width);
      out.append(bytes, take);
      width += take;
      bytes += take;
      length -= take;
    }
  };
  putPlain(nameAndParams.data(), nameAndParams.size());
  put(":", 1);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) put(";", 1);
    const std::string_view text = components[i];
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t plain = at;
      while (plain < text.size()) {
        const auto c = static_cast<unsigned char>(text[plain]);
        if (c >= 0x80 || c == '\\' || c == ';' || c == ',' || c == '\n' || c == '\r') break;
        ++plain;
      }
      putPlain(text.data() + at, plain - at);
      at = plain;
      if (at == text.size()) break;
      const auto c = static_cast<unsigned char>(text[at]);
      if (c == '\\' || c == ';' || c == ',') {
        put("\\", 1);
        put(&text[at++], 1);
        continue;
      }
      // A line end inside a value, CR LF or a lone CR as well, is the
      // escaped newline: a bare CR would end the content line for a reader.
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        ++at;
        continue;
      }
      if (c == '\n' || c == '\r') {
        put("\\", 1);
        put("n", 1);
        ++at;
        continue;
      }
      std::size_t length = 1;  // the bytes of this UTF-8 character
      if (c >= 0xF0) {
        length = 4;
      } else if (c >= 0xE0) {
        length = 3;
      } else if (c >= 0xC0) {
        length = 2;
      }
      length = std::min(length, text.size() - at);
      // Only continuation bytes belong to the character: a stray byte of
      // another encoding never carries a ';' or ',' past its escape.
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
          length = k;
          break;
        }
      put(&text[at], length);
      at += length;
    }
  }
  out += "\r\n";
}

std::string ContentLine(const std::string& nameAndParams, const std::vector<std::string>& components) {
  std::vector<std::string_view> views(components.begin(), components.end());
  std::string out;
  AppendContentLine(out, nameAndParams, views.data(), views.size());
  return out;
}

std::vector<VCard> ParseVCards(const std::string& text) {
  std::vector<VCard> cards;
  bool inside = false;
  for (const std::string& line : Unfolded(text)) {
    VProperty p;
    if (!ParseLine(line, p)) continue;
    std::string value = p.components.empty() ? std::string() : Upper(p.components[0]);
    value.erase(value.find_last_not_of(" \t") + 1);  // "BEGIN:VCARD " as some programs write it
    if (p.name == "BEGIN" && value == "VCARD") {
      cards.emplace_back();
      inside = true;
    } else if (p.name == "END" && value == "VCARD") {
      inside = false;
    } else if (inside) {
      cards.back().properties.push_back(std::move(p));
    }
  }
  return cards;
}

}  // namespace exchange
