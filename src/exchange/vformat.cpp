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

std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') out.push_back('\\');
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(c);
  }
  return out;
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

std::string ContentLine(const std::string& nameAndParams, const std::vector<std::string>& components) {
  std::string line = nameAndParams + ":";
  for (std::size_t i = 0; i < components.size(); ++i) line += (i ? ";" : "") + Escape(components[i]);
  std::string out;
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    std::size_t length = 1;  // the bytes of this UTF-8 character
    if (c >= 0xF0) {
      length = 4;
    } else if (c >= 0xE0) {
      length = 3;
    } else if (c >= 0xC0) {
      length = 2;
    }
    if (width + length > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(line, i, length);
    width += length;
    i += length - 1;
  }
  return out + "\r\n";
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
