// The phone book's fields as vCard properties, by the kind of the book
// (on import, FN missing, the name comes from N):
//   business: ORG 1, FN 2, TITLE 3, TEL work voice 4, TEL work fax 5,
//             ADR work 6-9 (street, city, region, code), NOTE the note lines;
//   personal: FN 1, TEL home voice 2, TEL work voice 3, ADR home 4-7,
//             NOTE comment, other, then the note lines.
// The lines of NOTE keep their places, so an empty line stays empty. On
// import every other property with a label (another phone, email, URL,
// birthday, nickname, a second address, ...) goes into the note lines after
// them, in the card's order, as "LABEL: value".
#include "exchange/vcard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "exchange/cli.h"
#include "exchange/twostage.h"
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

// Field k of a record in UTF-8, added to `out`.
void AppendUtf8(std::string& out, const PhoneRecord& r, int k) {
  const std::string_view text = phonebook::FieldView(r, k);
  if (plat::PrintableAscii(text)) {
    out += text;
  } else {
    out += plat::Cp437ToUtf8(text);
  }
}

// The sixteen fields of one card in UTF-8, each converted once.
struct CardText {
  std::string field[phonebook::kFieldCount + 1];  // 1-16
  explicit CardText(const PhoneRecord& r) {
    for (int k = 1; k <= phonebook::kFieldCount; ++k) {
      const phonebook::PhoneText& t = phonebook::Field(r, k);
      const int length = t.length > phonebook::Capacity(k) ? phonebook::Capacity(k) : t.length;
      if (length != 0) field[k] = plat::Cp437ToUtf8({reinterpret_cast<const char*>(t.chars), std::size_t(length)});
    }
  }
};

void Put(std::string& out, std::string_view head, std::string_view value) {
  AppendContentLine(out, head, &value, 1);
}

void Line(std::string& out, std::string_view head, const std::string& value) {
  if (!value.empty()) Put(out, head, value);
}

// The note lines from `firstField` on, joined by line ends, trailing empty
// lines left out.
std::string NoteText(const CardText& c, int firstField) {
  int last = phonebook::kFieldCount;
  while (last >= firstField && c.field[last].empty()) --last;
  std::string s;
  for (int k = firstField; k <= last; ++k) s += (k > firstField ? "\n" : "") + c.field[k];
  return s;
}

void Address(std::string& out, std::string_view head, const CardText& c, int first) {
  const std::string_view parts[7] = {"", "", c.field[first], c.field[first + 1], c.field[first + 2],
                                     c.field[first + 3], ""};
  if (parts[2].empty() && parts[3].empty() && parts[4].empty() && parts[5].empty()) return;
  AppendContentLine(out, head, parts, 7);
}

// The UID names the file and the record, so a second export gives the same.
void AppendCard(std::string& v, const PhoneRecord& r, std::uint32_t n) {
  const CardText c(r);
  v += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  Put(v, "UID", "hbphone-" + std::to_string(n) + "@deskward");
  if (Business()) {
    const std::string& org = c.field[1];
    const std::string& fn = c.field[2];
    Put(v, "FN", fn.empty() ? org : fn);
    Line(v, "ORG", org);
    Line(v, "TITLE", c.field[3]);
    Line(v, "TEL;TYPE=work,voice", c.field[4]);
    Line(v, "TEL;TYPE=work,fax", c.field[5]);
    Address(v, "ADR;TYPE=work", c, 6);
    Line(v, "NOTE", NoteText(c, 10));
  } else {
    Put(v, "FN", c.field[1]);
    Line(v, "TEL;TYPE=home,voice", c.field[2]);
    Line(v, "TEL;TYPE=work,voice", c.field[3]);
    Address(v, "ADR;TYPE=home", c, 4);
    Line(v, "NOTE", NoteText(c, 8));
  }
  v += "END:VCARD\r\n";
}

// `p` is named `name` (the sizes differ for most names, and are compared first).
bool Named(const VProperty& p, std::string_view name) { return p.name == name; }

bool HasType(const VProperty& p, std::string_view type) {
  for (const std::string& t : p.types)
    if (t == type) return true;
  return false;
}

// The components of `p` joined by ';', into `out`.
void TextInto(const VProperty& p, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < p.components.size(); ++i) {
    if (i) out += ';';
    out += p.components[i];
  }
}

// The TEL wanted: work voice, work fax, or home (a TEL of type home, else
// any that is neither work nor fax); its index in the card, -1 for none.
int Tel(const VCard& c, bool work, bool fax) {
  int any = -1;
  for (std::size_t i = 0; i < c.properties.size(); ++i) {
    const VProperty& p = c.properties[i];
    if (!Named(p, "TEL")) continue;
    const bool isFax = HasType(p, "fax");
    const bool isWork = HasType(p, "work");
    if (fax ? isFax : (!isFax && isWork == work)) {
      if (work || fax || HasType(p, "home")) return static_cast<int>(i);
      if (any < 0) any = static_cast<int>(i);
    }
  }
  return any;
}

// The name of a card without FN, from N: prefix, given, additional, family, suffix.
std::string NameFromN(const VCard& c) {
  const VProperty* n = c.Find("N");
  if (n == nullptr) return std::string();
  std::string name;
  for (const std::size_t i : {3u, 1u, 2u, 0u, 4u})
    if (i < n->components.size() && !n->components[i].empty()) name += (name.empty() ? "" : " ") + n->components[i];
  return name;
}

// The label of a property kept in a note line, "" for one that is not kept
// there (those the fields take, and what means nothing to the book).
std::string_view ExtraLabel(const VProperty& p) {
  if (Named(p, "TEL")) {
    if (HasType(p, "cell")) return "Cell";
    if (HasType(p, "fax")) return "Fax";
    if (HasType(p, "pager")) return "Pager";
    if (HasType(p, "home")) return "Home";
    if (HasType(p, "work")) return "Work";
    return "Phone";
  }
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"EMAIL", "Email"},       {"URL", "URL"},          {"BDAY", "Birthday"}, {"ANNIVERSARY", "Anniversary"},
      {"NICKNAME", "Nickname"}, {"ADR", "Address"},      {"ORG", "Organization"}, {"TITLE", "Title"},
      {"ROLE", "Role"},         {"IMPP", "Messaging"},
  };
  for (const auto& [name, label] : kLabels)
    if (Named(p, name)) return label;
  return std::string_view();
}

std::string ExtraValue(const VProperty& p) {
  std::string v;
  for (const std::string& part : p.components)
    if (!part.empty()) v += (v.empty() ? "" : p.name == "ADR" ? ", " : " ") + part;
  return v;
}

// The fields 1-16 of a card in UTF-8, and the room their reading reuses
// from one card to the next.
struct CardFields {
  std::vector<std::string> f = std::vector<std::string>(phonebook::kFieldCount + 1);  // 1-16, UTF-8
  std::vector<std::string> leftOut;  // what found no free note line: NOTE, or LABEL of a property
  std::vector<bool> used;            // the card's properties that have a field
  std::string note;
};

// The fields 1-16 of a card, in UTF-8, by the kind of the book. What has no
// field of its own goes into the note lines after the card's NOTE, in the
// card's order, as "LABEL: value".
void FieldsInto(const VCard& c, CardFields& out) {
  std::vector<std::string>& f = out.f;
  for (std::string& field : f) field.clear();
  out.leftOut.clear();
  std::vector<bool>& used = out.used;
  used.assign(c.properties.size(), false);
  // The first property of that name into `into` ("" when there is none).
  const auto take = [&](std::string_view name, std::string& into) {
    into.clear();
    for (std::size_t i = 0; i < c.properties.size(); ++i)
      if (Named(c.properties[i], name)) {
        used[i] = true;
        TextInto(c.properties[i], into);
        return;
      }
  };
  const auto tel = [&](bool work, bool fax, std::string& into) {
    into.clear();
    const int i = Tel(c, work, fax);
    if (i < 0) return;
    used[static_cast<std::size_t>(i)] = true;
    TextInto(c.properties[static_cast<std::size_t>(i)], into);
  };
  const auto address = [&](int first) {
    for (std::size_t i = 0; i < c.properties.size(); ++i) {
      if (!Named(c.properties[i], "ADR")) continue;
      used[i] = true;
      const std::vector<std::string>& parts = c.properties[i].components;
      for (int k = 0; k < 4; ++k) {
        const std::size_t at = 2 + static_cast<std::size_t>(k);
        if (at < parts.size()) f[static_cast<std::size_t>(first + k)] = parts[at];
      }
      return;
    }
  };
  std::string& note = out.note;
  take("NOTE", note);
  std::string name;
  take("FN", name);
  std::string none;
  take("N", none);
  if (name.empty()) name = NameFromN(c);
  int k;
  if (Business()) {
    for (std::size_t i = 0; i < c.properties.size(); ++i)
      if (Named(c.properties[i], "ORG")) {
        used[i] = true;
        if (!c.properties[i].components.empty()) f[1] = c.properties[i].components[0];
        break;
      }
    f[2] = name;
    if (f[2] == f[1] && !f[1].empty()) f[2].clear();  // a company without a contact
    take("TITLE", f[3]);
    tel(true, false, f[4]);
    if (f[4].empty()) tel(false, false, f[4]);
    tel(true, true, f[5]);
    address(6);
    k = 10;
  } else {
    f[1] = name;
    tel(false, false, f[2]);
    tel(true, false, f[3]);
    address(4);
    k = 8;
  }
  // The lines of NOTE, an empty one and an empty last one kept; a line of
  // CR LF inside the value loses its CR.
  const int firstNote = k;
  bool noteCut = false;
  for (std::size_t at = 0; !note.empty() && at <= note.size();) {
    const std::size_t nl = note.find('\n', at);
    std::string_view line = std::string_view(note).substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (k > phonebook::kFieldCount) {
      noteCut = true;
    } else {
      f[static_cast<std::size_t>(k++)] = line;
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  if (noteCut) out.leftOut.push_back("NOTE past its line " + std::to_string(phonebook::kFieldCount - firstNote + 1));
  for (std::size_t i = 0; i < c.properties.size(); ++i) {
    if (used[i]) continue;
    const std::string_view label = ExtraLabel(c.properties[i]);
    if (label.empty()) continue;
    const std::string value = ExtraValue(c.properties[i]);
    if (value.empty()) continue;
    if (k > phonebook::kFieldCount) {
      out.leftOut.emplace_back(label);
      continue;
    }
    std::string& line = f[static_cast<std::size_t>(k++)];
    line.assign(label);
    line += ": ";
    line += value;
  }
}

CardFields FieldsOf(const VCard& c) {
  CardFields out;
  FieldsInto(c, out);
  return out;
}

void ImportInto(std::string_view vcfText, bool dryRun, VcardImport& result);

// The first two fields as the messages name a card.
std::string Label(const PhoneRecord& r) {
  std::string label;
  AppendUtf8(label, r, 1);
  std::string second;
  AppendUtf8(second, r, 2);
  if (!label.empty() && !second.empty()) label += ", ";
  label += second;
  return label;
}

}  // namespace

VcardExport ExportCards() {
  std::string vcf;
  VcardExport out = ExportCards([&](std::string_view text) { vcf += text; });
  out.vcf = std::move(vcf);
  return out;
}

VcardExport ExportCards(const CardWriter& write) {
  VcardExport out;
  // Cards are handed on in pieces of about this size.
  constexpr std::size_t kPiece = 1 << 16;
  std::string piece;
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
              if (phonebook::Field(r, k).length != 0) empty = false;
            if (empty) return true;
            AppendCard(piece, r, n);
            ++out.cards;
            if (piece.size() >= kPiece) {
              write(piece);
              piece.clear();
            }
            return true;
          },
          error))
    out.problems.push_back(error);
  if (!piece.empty()) write(piece);
  return out;
}

VcardImport ImportCards(std::string_view vcfText, bool dryRun) {
  VcardImport result;
  const FileFailuresCaught caught;
  try {
    // Into a directory without its data files, they are made first, as the
    // organizer does at its start.
    if (!dryRun) MakeMissingDataFiles({phonebook::kPhoneFile});
    plat::SaveBatch save;  // the whole import is one save: one flush at its end
    ImportInto(vcfText, dryRun, result);
    save.Finish();
  } catch (const FileFailure& f) {
    phonebook::ClosePhoneFile();
    // What was being written is taken out of the list already: a failure
    // of the last flush leaves every listed card in the file.
    result.failure = FailureText(f, phonebook::kPhoneFile);
  }
  return result;
}

namespace {

// The first two fields of every card in the book, as one key each (the
// first one's length, then both), in one open-addressed table of their
// hashes: a 100,000-card book is looked up without a node per card.
class BookKeys {
 public:
  // Adds the card's key; false when it was there already.
  bool Insert(std::string_view first, std::string_view second) {
    key_.clear();
    key_.push_back(static_cast<char>(first.size()));
    key_ += first;
    key_ += second;
    if ((starts_.size() + 1) * 2 > slots_.size()) Grow();
    // The low half of the hash: it places the key in a table of any size.
    const std::uint32_t hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(key_));
    const std::uint32_t tag = hash == 0 ? 1 : hash;  // 0 marks a free slot
    std::size_t at = tag & (slots_.size() - 1);
    for (; slots_[at].tag != 0; at = (at + 1) & (slots_.size() - 1))
      if (slots_[at].tag == tag && Key(slots_[at].key) == key_) return false;
    slots_[at] = {tag, static_cast<std::uint32_t>(starts_.size())};
    starts_.push_back(keys_.size());
    keys_ += key_;
    return true;
  }

 private:
  struct Slot {
    std::uint32_t tag;  // the low half of the key's hash (1 for 0): never 0 in a taken slot
    std::uint32_t key;  // its number in starts_
  };
  std::string_view Key(std::uint32_t n) const {
    const std::size_t end = n + 1 < starts_.size() ? starts_[n + 1] : keys_.size();
    return std::string_view(keys_).substr(starts_[n], end - starts_[n]);
  }
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2), Slot{0, 0});
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.tag == 0) continue;
      std::size_t at = s.tag & (slots_.size() - 1);
      while (slots_[at].tag != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = s;
    }
  }
  std::vector<Slot> slots_;  // a power of two of them, at most half taken
  std::string keys_;         // every key, one after another
  std::vector<std::size_t> starts_;  // where each begins in keys_
  std::string key_;
};

// A card made ready for the book: its record, and what the messages tell
// of it.
struct ReadyCard {
  PhoneRecord record;
  std::uint8_t bytes[phonebook::kPhoneRecordSize];  // the record as the file holds it
  std::vector<int> cut;                              // the fields cut to their capacity
  int replaced = 0;                                  // characters with no code page 437 form
  std::vector<std::string> leftOut;                  // what found no free note line
};

// An import reads a file of this size or more on a thread of its own.
constexpr std::size_t kTwoStageBytes = std::size_t{1} << 20;

// The card's fields in code page 437, in its record.
void MakeReady(const VCard& card, CardFields& got, std::string& converted, ReadyCard& c) {
  FieldsInto(card, got);
  phonebook::ClearRecord(c.record);
  c.replaced = 0;
  c.cut.clear();
  for (int k = 1; k <= phonebook::kFieldCount; ++k) {
    const std::string& field = got.f[static_cast<std::size_t>(k)];
    std::string_view text = field;
    if (!plat::PrintableAscii(field)) {
      converted = plat::Utf8ToCp437(field, '?', c.replaced);
      text = converted;
    }
    if (static_cast<int>(text.size()) > phonebook::Capacity(k)) c.cut.push_back(k);
    if (!text.empty()) phonebook::SetField(c.record, k, text);  // an empty field is as the clearing left it
  }
  c.leftOut = got.leftOut;
  phonebook::EncodePhone(c.record, c.bytes);
}

void ImportInto(std::string_view vcfText, bool dryRun, VcardImport& result) {
  state::LoadSettings();
  // What the book holds: the first two fields of every card, and the free records.
  BookKeys present;
  std::vector<std::uint32_t> freeRecords;
  plat::IoResult();
  phonebook::OpenPhoneFile(phonebook::kPhoneFile);
  phonebook::CountPhoneRecords();
  phonebook::ScanPhoneFields(phonebook::phoneCount, 1, 2, [&](std::uint32_t n, const std::string_view* f) {
    if (f[0].empty() && f[1].empty()) {
      freeRecords.push_back(n);
    } else {
      present.Insert(f[0], f[1]);
    }
    return true;
  });
  phonebook::ClosePhoneFile();
  plat::IoResult();
  bool opened = false;
  std::size_t nextFree = 0;
  constexpr std::size_t kAddedPerWrite = 1024;
  // The run of cards to add, encoded as the file holds them.
  std::vector<std::uint8_t> adding;
  std::size_t inRun = 0;
  const auto addRun = [&] {
    if (inRun == 0) return;
    try {
      phonebook::AppendPhoneRecords(adding.data(), static_cast<std::uint32_t>(inRun));
    } catch (const FileFailure&) {
      // None of the run is in the book.
      result.changes.resize(result.changes.size() - inRun);
      result.added -= static_cast<int>(inRun);
      throw;
    }
    inRun = 0;
  };
  // The cards are read and made ready for the book (the first stage), then
  // taken into it one at a time in the file's order (the second); a large
  // file is read on a thread of its own while the book is written.
  InTwoStages<ReadyCard>(
      vcfText.size() < kTwoStageBytes,
      [&](const std::function<ReadyCard&()>& next) {
        CardFields got;
        std::string converted;
        ForEachVCard(vcfText, [&](const VCard& card) { MakeReady(card, got, converted, next()); });
      },
      [&](ReadyCard& c) {
        ++result.cards;
        const PhoneRecord& r = c.record;
        if (phonebook::FieldView(r, 1).empty() && phonebook::FieldView(r, 2).empty()) {
          result.problems.push_back("a card with no name (FN, N or ORG) was skipped");
          return;
        }
        if (!present.Insert(phonebook::FieldView(r, 1), phonebook::FieldView(r, 2))) {
          ++result.skipped;
          return;
        }
        const std::string label = Label(r);
        // What did not fit is told only of a card that goes into the phone book.
        for (const int k : c.cut)
          result.problems.push_back("field " + std::to_string(k) + " of \"" + label + "\" was cut to " +
                                    std::to_string(phonebook::Capacity(k)) + " characters");
        if (!c.leftOut.empty()) {
          std::string names;
          for (const std::string& n : c.leftOut) names += (names.empty() ? "" : ", ") + n;
          result.problems.push_back("the note lines of \"" + label + "\" had no room for " + names + "; left out");
        }
        if (c.replaced > 0)
          result.problems.push_back(std::to_string(c.replaced) + " character(s) of \"" + label +
                                    "\" with no code page 437 form shown as ?");
        ++result.added;
        std::string& change = result.changes.emplace_back(dryRun ? "would add " : "added ");
        change += label;
        if (dryRun) return;
        // The phone file stays open from the first card written to the end of
        // the run (ImportCards closes it, a failed run too).
        try {
          if (!opened) phonebook::OpenPhoneFile(phonebook::kPhoneFile);
          opened = true;
          if (nextFree < freeRecords.size()) {
            phonebook::phoneRecord = r;
            phonebook::WritePhoneRecord(freeRecords[nextFree++]);
            return;
          }
        } catch (const FileFailure&) {
          // The card being written when it failed is not in the book.
          result.changes.pop_back();
          --result.added;
          throw;
        }
        // Past the free records, the cards go at the end a run at a time.
        if (adding.empty()) adding.resize(kAddedPerWrite * phonebook::kPhoneRecordSize);
        std::memcpy(adding.data() + inRun++ * phonebook::kPhoneRecordSize, c.bytes, phonebook::kPhoneRecordSize);
        if (inRun == kAddedPerWrite) addRun();
      });
  addRun();
  if (opened) phonebook::ClosePhoneFile();
}

}  // namespace

std::string CardVcf(const PhoneRecord& r, std::uint32_t record) {
  std::string v;
  AppendCard(v, r, record);
  return v;
}

std::vector<std::string> CardFieldValues(const VCard& card) {
  CardFields got = FieldsOf(card);
  std::string left;
  for (const std::string& l : got.leftOut) left += (left.empty() ? "" : ", ") + l;
  got.f[0] = left;
  return got.f;
}

std::string ExtraNoteLine(const VProperty& p) {
  const std::string_view label = ExtraLabel(p);
  const std::string value = label.empty() ? std::string() : ExtraValue(p);
  return value.empty() ? std::string() : std::string(label) + ": " + value;
}

}  // namespace exchange
