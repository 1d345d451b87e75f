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
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      parts.back().push_back(n == 'n' || n == 'N' ? '\n' : n);
    } else if (c == sep) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

std::vector<std::string> Unfolded(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
    at = end + 1;
  }
  return lines;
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
  for (std::size_t k = 1; k < head.size(); ++k) {
    const std::size_t eq = head[k].find('=');
    const std::string key = Upper(head[k].substr(0, eq));
    if (eq == std::string::npos) {
      p.types.push_back(Lower(head[k]));  // vCard 2.1: TEL;WORK;FAX
    } else if (key == "TYPE") {
      for (const std::string& t : SplitValue(head[k].substr(eq + 1), ',')) p.types.push_back(Lower(t));
    }
  }
  p.components = SplitValue(line.substr(i + 1), ';');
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
        if (c >= 0x80 || c == '\\' || c == ';' || c == ',' || c == '\n') break;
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
      if (c == '\n') {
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
    const std::string value = p.components.empty() ? std::string() : Upper(p.components[0]);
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
