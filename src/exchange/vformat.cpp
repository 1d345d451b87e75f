// vCard content lines, written and read.
#include "exchange/vformat.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace exchange {

namespace {

char UpperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `s` equals `word` (upper case) without regard to ASCII case.
bool IsWord(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (UpperOf(s[i]) != word[i]) return false;
  return true;
}

// `s` holds `word` (upper case) without regard to ASCII case.
bool HoldsWord(std::string_view s, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= s.size(); ++at)
    if (IsWord(s.substr(at, word.size()), word)) return true;
  return false;
}

// The next of `parts` to fill, emptied; `used` counts those filled. The
// strings are kept from one line to the next, so a card's values are
// copied into room they already have.
std::string& NextPart(std::vector<std::string>& parts, std::size_t& used) {
  if (used == parts.size()) {
    parts.emplace_back();
  } else {
    parts[used].clear();
  }
  return parts[used++];
}

// Splits at unescaped `sep` and removes the escapes ("\n" and "\N" are a
// line end, a backslash at the very end stays), into `parts`.
void SplitValue(std::string_view value, char sep, std::vector<std::string>& parts) {
  std::size_t used = 0;
  std::string* part = &NextPart(parts, used);
  std::size_t at = 0;
  while (at < value.size()) {
    std::size_t stop = at;
    while (stop < value.size() && value[stop] != '\\' && value[stop] != sep) ++stop;
    part->append(value.data() + at, stop - at);  // to the emptied part: cheaper than assign
    if (stop == value.size()) break;
    if (value[stop] == sep) {
      part = &NextPart(parts, used);
      at = stop + 1;
    } else if (stop + 1 < value.size()) {
      const char n = value[stop + 1];
      part->push_back(n == 'n' || n == 'N' ? '\n' : n);
      at = stop + 2;
    } else {
      part->push_back('\\');
      at = stop + 1;
    }
  }
  parts.resize(used);
}

// Where the value of a content line begins: the first ':' outside double
// quotes; npos when there is none. `quotes` tells whether a '"' comes before it.
std::size_t ValueColon(std::string_view line, bool& quotes) {
  quotes = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
      quotes = true;
    } else if (line[i] == ':' && !quoted) {
      return i;
    }
  }
  return std::string_view::npos;
}

// A line whose parameters name QUOTED-PRINTABLE anywhere.
bool QuotedPrintable(std::string_view line) {
  bool quotes;
  const std::size_t colon = ValueColon(line, quotes);
  return colon != std::string_view::npos && HoldsWord(line.substr(0, colon), "QUOTED-PRINTABLE");
}

// Logical lines: a line that begins with a space or a tab continues the one
// before (the folding of RFC 6350 and 2425); a quoted-printable value that
// ends with '=' goes on in the next line (vCard 2.1's soft line break).
// Each content line of the text, unfolded, is handed to `use` one at a
// time; a line that was not folded is handed on where it stands in `text`.
template <typename Use>
void ForEachUnfolded(std::string_view text, Use&& use) {
  std::string joined;     // a line made of more than one physical line
  std::string_view line;  // the line so far: in `text`, or `joined`
  bool inJoined = false;
  bool have = false;
  bool softBreak = false;
  std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a byte order mark
  std::size_t lf = 0;  // the next LF at or after `at`, or the end; looked for again once passed
  bool lfKnown = false;
  const auto join = [&] {
    if (!inJoined) joined.assign(line);
    inJoined = true;
  };
  while (at < text.size()) {
    // The next physical line, ended by CR LF, LF or a lone CR.
    if (!lfKnown || lf < at) {
      const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
      lf = found == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      lfKnown = true;
    }
    const void* cr = std::memchr(text.data() + at, '\r', lf - at);
    const std::size_t end = cr == nullptr ? lf : static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    const std::string_view physical = text.substr(at, end - at);
    at = end == text.size() ? end : end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (softBreak) {
      join();
      joined.pop_back();  // the '='
      joined += physical;
      line = joined;
    } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && have) {
      join();
      joined += physical.substr(1);
      line = joined;
    } else {
      if (have) use(line);
      line = physical;
      inJoined = false;
      have = true;
    }
    softBreak = !line.empty() && line.back() == '=' && QuotedPrintable(line);
  }
  if (have) use(line);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void DecodeQuotedPrintable(std::string_view v, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '=' && i + 2 < v.size() && HexDigit(v[i + 1]) >= 0 && HexDigit(v[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(v[i + 1]) * 16 + HexDigit(v[i + 2])));
      i += 2;
    } else {
      out.push_back(v[i]);
    }
  }
}

// ISO-8859-1 (and the printable part of Windows-1252 that it shares) as UTF-8.
void Latin1ToUtf8(std::string_view v, std::string& out) {
  out.clear();
  for (const char ch : v) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

// Room a line's reading reuses from one line to the next.
struct LineRoom {
  std::vector<std::string> heads;  // the name and parameters, quotes taken out
  std::vector<std::string> typeList;
  std::string decoded, converted;
};

// name[;param...]:value, with quoted parameter values that may hold ':' or
// ';' (the quotes themselves are dropped). `p` is filled anew; on false (no
// ':' outside quotes) it is left in no particular state.
bool ParseLine(std::string_view line, VProperty& p, LineRoom& room) {
  bool quotes;
  const std::size_t colon = ValueColon(line, quotes);
  if (colon == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, colon);
  // The name and each parameter, split at ';' outside quotes. A part with
  // no quote in it is read where it stands; one with quotes is copied
  // without them.
  std::size_t types = 0;
  bool qp = false;
  bool latin1 = false;
  const auto addType = [&](std::string_view t) {
    std::string& type = NextPart(p.types, types);
    type.append(t);
    for (char& c : type) c = LowerOf(c);
  };
  const auto param = [&](std::string_view part) {
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      if (IsWord(part, "QUOTED-PRINTABLE")) {
        qp = true;  // vCard 2.1 names the encoding alone
      } else {
        addType(part);  // vCard 2.1: TEL;WORK;FAX
      }
      return;
    }
    const std::string_view key = part.substr(0, eq);
    const std::string_view value = part.substr(eq + 1);
    if (IsWord(key, "TYPE")) {
      if (value.find_first_of("\\,") == std::string_view::npos) {
        addType(value);
      } else {
        SplitValue(value, ',', room.typeList);
        for (const std::string& t : room.typeList) addType(t);
      }
    } else if (IsWord(key, "ENCODING")) {
      qp = qp || IsWord(value, "QUOTED-PRINTABLE");
    } else if (IsWord(key, "CHARSET")) {
      latin1 = IsWord(value, "ISO-8859-1") || IsWord(value, "LATIN1") || IsWord(value, "WINDOWS-1252");
    }
  };
  const auto name = [&](std::string_view part) {
    const std::size_t dot = part.rfind('.');
    if (dot != std::string_view::npos) part.remove_prefix(dot + 1);  // the group
    p.name.clear();
    p.name.append(part);
    for (char& c : p.name) c = UpperOf(c);
  };
  std::size_t parts = 0;
  const auto take = [&](std::string_view part) {
    if (parts++ == 0) {
      name(part);
    } else {
      param(part);
    }
  };
  if (!quotes) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < head.size(); ++at)
      if (head[at] == ';') {
        take(head.substr(from, at - from));
        from = at + 1;
      }
    take(head.substr(from));
  } else {
    std::size_t used = 0;
    std::string* part = &NextPart(room.heads, used);
    bool quoted = false;
    for (const char c : head) {
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c == ';') {
        part = &NextPart(room.heads, used);
      } else {
        part->push_back(c);
      }
    }
    for (std::size_t k = 0; k < used; ++k) take(room.heads[k]);
  }
  p.types.resize(types);
  std::string_view value = line.substr(colon + 1);
  if (qp) {
    DecodeQuotedPrintable(value, room.decoded);
    value = room.decoded;
  }
  if (latin1) {
    Latin1ToUtf8(value, room.converted);
    value = room.converted;
  }
  SplitValue(value, ';', p.components);
  return true;
}

// BEGIN:VCARD or END:VCARD, the value's case and trailing blanks aside
// ("BEGIN:VCARD " as some programs write it).
bool NamesVCard(const VProperty& p) {
  std::string_view v = p.components.empty() ? std::string_view() : std::string_view(p.components[0]);
  const std::size_t last = v.find_last_not_of(" \t");
  v = v.substr(0, last == std::string_view::npos ? 0 : last + 1);
  return IsWord(v, "VCARD");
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

namespace {

// The card left with its first `count` properties, the others moved to `pool`.
void Trim(VCard& card, std::size_t count, std::vector<VProperty>& pool) {
  while (card.properties.size() > count) {
    pool.push_back(std::move(card.properties.back()));
    card.properties.pop_back();
  }
}

}  // namespace

void ForEachVCard(std::string_view text, const std::function<void(const VCard&)>& use) {
  // Each line is read into the card's next property, whose strings and
  // vectors keep their room from the card read there before; only a line
  // that is a property of the card counts it. A card is handed on with its
  // own `count` properties; the slots past them wait in `pool` (Trim), and a
  // card that needs more takes them back.
  VCard card;
  std::vector<VProperty> pool;
  std::size_t count = 0;
  LineRoom room;
  bool started = false;  // a BEGIN was seen: the card is handed on at the next BEGIN or the end
  bool inside = false;
  const auto handOn = [&] {
    Trim(card, count, pool);
    use(card);
  };
  ForEachUnfolded(text, [&](std::string_view line) {
    if (count == card.properties.size()) {
      if (pool.empty()) {
        card.properties.emplace_back();
      } else {
        card.properties.push_back(std::move(pool.back()));
        pool.pop_back();
      }
    }
    VProperty& p = card.properties[count];
    if (!ParseLine(line, p, room)) return;
    if (p.name == std::string_view("BEGIN") && NamesVCard(p)) {
      if (started) handOn();
      count = 0;
      started = true;
      inside = true;
    } else if (p.name == std::string_view("END") && NamesVCard(p)) {
      inside = false;
    } else if (inside) {
      ++count;
    }
  });
  if (started) handOn();
}

std::vector<VCard> ParseVCards(std::string_view text) {
  std::vector<VCard> cards;
  ForEachVCard(text, [&cards](const VCard& card) { cards.push_back(card); });
  return cards;
}

}  // namespace exchange
