// The vCard reader over any text, against the first reader (the same cards,
// property for property), and the writer against the reader: the input's
// pieces (split at byte 0x1F) written as the components of one content line
// and read back must come back equal, line ends as the writer spells them.
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/vformat.h"
#include "target.h"
#include "../tests/vcard_reader_reference.h"

namespace {

std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t cut; (cut = text.find('\x1f', at)) != std::string::npos; at = cut + 1)
    out.push_back(text.substr(at, cut - at));
  out.push_back(text.substr(at));
  return out;
}

// What the reader gives for a written line end: LF for CR LF, LF and CR.
std::string LineEnds(const std::string& s) {
  if (s.find('\r') == std::string::npos) return s;
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i] == '\r' ? '\n' : s[i]);
  }
  return out;
}

bool SameCards(const std::vector<exchange::VCard>& a, const std::vector<exchange::VCard>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto& pa = a[i].properties;
    const auto& pb = b[i].properties;
    if (pa.size() != pb.size()) return false;
    for (std::size_t k = 0; k < pa.size(); ++k)
      if (pa[k].name != pb[k].name || pa[k].types != pb[k].types || pa[k].components != pb[k].components) return false;
  }
  return true;
}

int FuzzVcard(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!SameCards(exchange::ParseVCards(text), reference::ParseVCards(text))) std::abort();
  const std::vector<std::string> pieces = Pieces(text);
  const std::string card = "BEGIN:VCARD\r\n" + exchange::ContentLine("TEL;TYPE=work,voice", pieces) + "END:VCARD\r\n";
  const std::vector<exchange::VCard> back = exchange::ParseVCards(card);
  if (back.size() != 1 || back[0].properties.size() != 1) std::abort();
  const exchange::VProperty& p = back[0].properties[0];
  if (p.name != "TEL" || p.types != std::vector<std::string>{"work", "voice"}) std::abort();
  std::vector<std::string> want;
  for (const std::string& piece : pieces) want.push_back(LineEnds(piece));
  if (p.components != want) std::abort();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("vcard", FuzzVcard)
