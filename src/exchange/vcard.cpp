// The phone book's fields as vCard properties, by the kind of the book:
//   business: ORG 1, FN 2, TITLE 3, TEL work voice 4, TEL work fax 5,
//             ADR work 6-9 (street, city, region, code), NOTE the note lines;
//   personal: FN 1, TEL home voice 2, TEL work voice 3, ADR home 4-7,
//             NOTE comment, other, then the note lines.
// The lines of NOTE keep their places, so an empty line stays empty.
#include "exchange/vcard.h"

#include <cstdint>
#include <set>
#include <utility>

#include "exchange/vformat.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "platform/host/readonly.h"
#include "records/phonerec.h"
#include "state/settings.h"

namespace exchange {

namespace {

using phonebook::PhoneRecord;

bool Business() { return state::Settings.phoneKind != 2; }

std::string Utf8(const PhoneRecord& r, int k) { return plat::Cp437ToUtf8(phonebook::FieldText(r, k)); }

std::vector<std::string> NoteLines(const PhoneRecord& r, int firstField) {
  std::vector<std::string> lines;
  for (int k = firstField; k <= phonebook::kFieldCount; ++k) lines.push_back(Utf8(r, k));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

void Line(std::string& out, const char* head, const std::string& value) {
  if (!value.empty()) out += ContentLine(head, {value});
}

// The UID names the file and the record, so a second export gives the same.
std::string CardOf(const PhoneRecord& r, std::uint32_t n) {
  std::string v = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  v += ContentLine("UID", {"hbphone-" + std::to_string(n) + "@deskward"});
  if (Business()) {
    const std::string org = Utf8(r, 1);
    const std::string fn = Utf8(r, 2);
    v += ContentLine("FN", {fn.empty() ? org : fn});
    Line(v, "ORG", org);
    Line(v, "TITLE", Utf8(r, 3));
    Line(v, "TEL;TYPE=work,voice", Utf8(r, 4));
    Line(v, "TEL;TYPE=work,fax", Utf8(r, 5));
    if (!(Utf8(r, 6) + Utf8(r, 7) + Utf8(r, 8) + Utf8(r, 9)).empty())
      v += ContentLine("ADR;TYPE=work", {"", "", Utf8(r, 6), Utf8(r, 7), Utf8(r, 8), Utf8(r, 9), ""});
    Line(v, "NOTE", Joined(NoteLines(r, 10)));
  } else {
    v += ContentLine("FN", {Utf8(r, 1)});
    Line(v, "TEL;TYPE=home,voice", Utf8(r, 2));
    Line(v, "TEL;TYPE=work,voice", Utf8(r, 3));
    if (!(Utf8(r, 4) + Utf8(r, 5) + Utf8(r, 6) + Utf8(r, 7)).empty())
      v += ContentLine("ADR;TYPE=home", {"", "", Utf8(r, 4), Utf8(r, 5), Utf8(r, 6), Utf8(r, 7), ""});
    Line(v, "NOTE", Joined(NoteLines(r, 8)));
  }
  return v + "END:VCARD\r\n";
}

bool HasType(const VProperty& p, const char* type) {
  for (const std::string& t : p.types)
    if (t == type) return true;
  return false;
}

std::string Text(const VProperty* p) {
  if (p == nullptr) return std::string();
  std::string s;
  for (std::size_t i = 0; i < p->components.size(); ++i) s += (i ? ";" : "") + p->components[i];
  return s;
}

// The TEL wanted: work voice, work fax, or home (any TEL that is neither
// work nor fax).
std::string Tel(const VCard& c, bool work, bool fax) {
  for (const VProperty& p : c.properties) {
    if (p.name != "TEL") continue;
    const bool isFax = HasType(p, "fax");
    const bool isWork = HasType(p, "work");
    if (fax ? isFax : (!isFax && isWork == work)) return Text(&p);
  }
  return std::string();
}

// The fields 1-16 of a card, in UTF-8, by the kind of the book.
std::vector<std::string> FieldsOf(const VCard& c) {
  std::vector<std::string> f(phonebook::kFieldCount + 1);
  const VProperty* adr = c.Find("ADR");
  const auto part = [adr](std::size_t i) {
    return adr != nullptr && i < adr->components.size() ? adr->components[i] : std::string();
  };
  const VProperty* org = c.Find("ORG");
  std::vector<std::string> notes;
  const std::string note = Text(c.Find("NOTE"));
  for (std::size_t at = 0; !note.empty() && at <= note.size();) {
    const std::size_t nl = note.find('\n', at);
    notes.push_back(note.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  int k;
  if (Business()) {
    f[1] = org != nullptr && !org->components.empty() ? org->components[0] : std::string();
    f[2] = Text(c.Find("FN"));
    if (f[2] == f[1] && !f[1].empty()) f[2].clear();  // a company without a contact
    f[3] = Text(c.Find("TITLE"));
    f[4] = Tel(c, true, false);
    if (f[4].empty()) f[4] = Tel(c, false, false);
    f[5] = Tel(c, true, true);
    for (int i = 0; i < 4; ++i) f[6 + i] = part(2 + static_cast<std::size_t>(i));
    k = 10;
  } else {
    f[1] = Text(c.Find("FN"));
    f[2] = Tel(c, false, false);
    f[3] = Tel(c, true, false);
    for (int i = 0; i < 4; ++i) f[4 + i] = part(2 + static_cast<std::size_t>(i));
    k = 8;
  }
  for (const std::string& line : notes) {
    if (k > phonebook::kFieldCount) {
      f[0] += (f[0].empty() ? "" : "\n") + line;  // what does not fit
      continue;
    }
    f[k++] = line;
  }
  return f;
}

// The first two fields as the messages name a card.
std::string Label(const PhoneRecord& r) {
  const std::string a = Utf8(r, 1);
  const std::string b = Utf8(r, 2);
  return a.empty() || b.empty() ? a + b : a + ", " + b;
}

}  // namespace

VcardExport ExportCards() {
  VcardExport out;
  state::LoadSettings();
  if (state::Settings.phoneKind != 1 && state::Settings.phoneKind != 2)
    out.problems.push_back("the phone book has no kind in DKWARD.cfg; its cards are written as business cards");
  std::string error;
  if (!plat::ReadRecordsReadOnly(
          phonebook::kPhoneFile, phonebook::kPhoneRecordSize,
          [&](std::uint32_t n, const std::uint8_t* bytes) {
            PhoneRecord r;
            phonebook::DecodePhone(bytes, r);
            bool empty = true;
            for (int k = 1; k <= phonebook::kFieldCount; ++k)
              if (!phonebook::FieldText(r, k).empty()) empty = false;
            if (empty) return true;
            out.vcf += CardOf(r, n);
            ++out.cards;
            return true;
          },
          error))
    out.problems.push_back(error);
  return out;
}

VcardImport ImportCards(const std::string& vcfText, bool dryRun) {
  VcardImport result;
  state::LoadSettings();
  // What the book holds: the first two fields of every card, and the free records.
  std::set<std::pair<std::string, std::string>> present;
  std::vector<std::uint32_t> freeRecords;
  plat::IoResult();
  phonebook::OpenPhoneFile(phonebook::kPhoneFile);
  phonebook::CountPhoneRecords();
  std::uint32_t count = phonebook::phoneCount;
  phonebook::ScanPhoneFields(count, 1, 2, [&](std::uint32_t n, const std::string_view* f) {
    if (f[0].empty() && f[1].empty()) {
      freeRecords.push_back(n);
    } else {
      present.insert({std::string(f[0]), std::string(f[1])});
    }
    return true;
  });
  phonebook::ClosePhoneFile();
  plat::IoResult();
  std::size_t nextFree = 0;
  for (const VCard& card : ParseVCards(vcfText)) {
    const std::vector<std::string> fields = FieldsOf(card);
    PhoneRecord r;
    phonebook::ClearRecord(r);
    int replaced = 0;
    std::vector<int> cut;
    for (int k = 1; k <= phonebook::kFieldCount; ++k) {
      const std::string text = plat::Utf8ToCp437(fields[static_cast<std::size_t>(k)], '?', replaced);
      if (static_cast<int>(text.size()) > phonebook::Capacity(k)) cut.push_back(k);
      phonebook::SetField(r, k, text);
    }
    const std::string label = Label(r);
    const std::pair<std::string, std::string> key = {phonebook::FieldText(r, 1), phonebook::FieldText(r, 2)};
    if (key.first.empty() && key.second.empty()) {
      result.problems.push_back("a card without a name was skipped");
      continue;
    }
    if (present.count(key) != 0) {
      ++result.skipped;
      continue;
    }
    present.insert(key);
    // What did not fit is told only of a card that goes into the phone book.
    for (const int k : cut)
      result.problems.push_back("field " + std::to_string(k) + " of \"" + label + "\" was cut to " +
                                std::to_string(phonebook::Capacity(k)) + " characters");
    if (!fields[0].empty()) result.problems.push_back("note lines of \"" + label + "\" past the seventh were left out");
    if (replaced > 0)
      result.problems.push_back(std::to_string(replaced) + " character(s) of \"" + label +
                                "\" with no code page 437 form shown as ?");
    ++result.added;
    result.changes.push_back((dryRun ? "would add " : "added ") + label);
    if (dryRun) continue;
    phonebook::phoneRecord = r;
    phonebook::OpenPhoneFile(phonebook::kPhoneFile);
    if (nextFree < freeRecords.size()) {
      phonebook::WritePhoneRecord(freeRecords[nextFree++]);
    } else {
      phonebook::AppendPhoneRecord();
      ++count;
    }
    phonebook::ClosePhoneFile();
  }
  return result;
}

std::string CardText(const PhoneRecord& r, std::uint32_t record) { return CardOf(r, record); }

std::vector<std::string> CardFields(const VCard& card) { return FieldsOf(card); }

}  // namespace exchange
