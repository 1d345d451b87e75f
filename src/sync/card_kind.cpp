// The phone book's cards in a directory of .vcf files: the card of record N
// is "C|N", written as the export writes it. A card from the directory
// takes the first free record, else one at the end. When the organizer
// changes a card, the properties the phone book has no field for (and the
// telephones and addresses it did not take) are kept from the file.
#include <algorithm>
#include <cstring>

#include "exchange/vcard.h"
#include "exchange/vformat.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "sync/kinds.h"
#include "sync/state.h"

namespace itemsync {

namespace {

using phonebook::PhoneRecord;
// Merge puts this in front of a value, and its 12 characters count against the note line's
// capacity there.
constexpr const char* kOtherSide = "other side: ";
// Fields are numbered from 1: those below this one are the card's own fields, and from here to
// kFieldCount they are note lines.
constexpr int kFirstNoteField = phonebook::kCardFields + 1;

// The lines of a card's text, folded lines joined.
std::vector<std::string> Unfolded(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line that starts with a blank or tab continues the one before, less that one character:
    // "NOTE:ab" and " cd" give "NOTE:abcd". With no line before it, it stands as a line of its
    // own.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
    at = nl + 1;
  }
  return lines;
}

// A content line's name, upper case, without its group.
std::string NameOf(const std::string& line) {
  // The cut at the first ';' or ':' comes before the search for a dot, so a dot in a parameter or
  // value is not taken for the end of a group: "item1.tel;type=home:5.5" gives "TEL".
  std::string name = line.substr(0, line.find_first_of(";:"));
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(0, dot + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string ValueOf(const std::string& line) {
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

// The fields a card text gives, in code page 437; empty when it holds none.
std::vector<std::string> FieldsOfText(const std::string& text, bool& fits) {
  // Only the first card of the text counts. Slot 0 of its values is no field of the record: any
  // text there marks the card as not fitting.
  const std::vector<exchange::VCard> cards = exchange::ParseVCards(text);
  fits = true;
  if (cards.empty()) return {};
  std::vector<std::string> f = exchange::CardFieldValues(cards[0]);
  fits = f[0].empty();
  for (int k = 1; k <= phonebook::kFieldCount; ++k) {
    int unmapped = 0;
    f[static_cast<std::size_t>(k)] = plat::Utf8ToCp437(f[static_cast<std::size_t>(k)], '?', unmapped);
    // The size is compared after the conversion, since a letter of two bytes in UTF-8 can take one
    // in code page 437.
    if (static_cast<int>(f[static_cast<std::size_t>(k)].size()) > phonebook::Capacity(k)) fits = false;
  }
  return f;
}

// Zero stands for an empty record, which the engine reads as "no item here". The separator after
// each field keeps "ab" and "" apart from "a" and "b".
std::uint64_t HashOfFields(const PhoneRecord& r) {
  std::string all;
  bool any = false;
  for (int k = 1; k <= phonebook::kFieldCount; ++k) {
    const std::string t = phonebook::FieldText(r, k);
    if (!t.empty()) any = true;
    all += t + '\x1f';
  }
  return any ? HashOf(all) : 0;
}

// Clears the record first, so a field the list lacks ends up blank. An empty list leaves a blank
// record, whose hash is 0.
void FillRecord(PhoneRecord& r, const std::vector<std::string>& f) {
  phonebook::ClearRecord(r);
  for (int k = 1; k <= phonebook::kFieldCount && static_cast<std::size_t>(k) < f.size(); ++k)
    phonebook::SetField(r, k, f[static_cast<std::size_t>(k)]);
}

// Skips the two characters "C|" and reads the rest as a decimal number: "C|12" is record 12.
std::uint32_t RecordOf(const std::string& place) {
  return static_cast<std::uint32_t>(std::strtoul(place.c_str() + 2, nullptr, 10));
}

// Gives the engine the phone book as items, one for each record that is not blank. ScanLocal has
// to run first: it sets the count and the list of free records that PlaceFor, Read and Write go
// by. For a card from the directory, PlaceFor picks the record, Store fills it and HashNow reads
// it back.
class CardKind : public Kind {
 public:
  const char* Suffix() const override { return ".vcf"; }
  const char* StateFile() const override { return kCardState; }

  void ScanLocal(LocalItems& places, std::vector<std::string>& problems) override {
    state::LoadSettings();
    if (!plat::FileExists(phonebook::kPhoneFile)) {
      problems.push_back(std::string("there is no ") + phonebook::kPhoneFile + " here; start the organizer here once first");
      return;
    }
    // The result is thrown away so that the check after the close speaks of this scan alone.
    plat::IoResult();
    phonebook::OpenPhoneFile(phonebook::kPhoneFile);
    phonebook::CountPhoneRecords();
    count_ = phonebook::phoneCount;
    PhoneRecord r;
    phonebook::ScanPhoneFields(count_, 1, phonebook::kFieldCount, [&](std::uint32_t n, const std::string_view* f) {
      phonebook::ClearRecord(r);
      // The fields pass through a record before they are hashed, so this hash is made the same way
      // as those of WouldHash and HashNow. The view counts from 0, the record's fields from 1.
      for (int k = 1; k <= phonebook::kFieldCount; ++k) phonebook::SetField(r, k, std::string(f[k - 1]));
      if (const std::uint64_t h = HashOfFields(r)) {
        places["C|" + std::to_string(n)].hash = h;
      } else {
        free_.push_back(n);
      }
      return true;
    });
    phonebook::ClosePhoneFile();
    // A problem noted here makes the engine stop before it compares anything; records missed by a
    // broken scan would otherwise look like deleted cards.
    if (plat::IoResult() != 0) problems.push_back(std::string("cannot read all of ") + phonebook::kPhoneFile);
  }

  // The UID rests on the record number alone, so the same record gets the same file name again
  // even after the state file was deleted.
  std::string UidFor(const std::string& place) override {
    return "hbphone-" + std::to_string(RecordOf(place)) + "@deskward";
  }

  // Builds the card from the record, then adds the lines kept from the file. The loop over the old
  // lines has to end before the card is made, because it blanks each note line whose property is
  // kept; otherwise an email would stand in the card twice.
  std::string Render(const std::string& place, const std::string& uid, const std::string* existing) override {
    const std::uint32_t n = RecordOf(place);
    PhoneRecord r;
    if (!Read(n, r)) phonebook::ClearRecord(r);
    // What the file had that the phone book holds as a note line "LABEL:
    // value" (an email, a cell phone) stays the file's property while that
    // line is still in the card; a property the phone book passes over stays
    // as it was.
    std::string kept;
    if (existing != nullptr) {
      bool fits = true;
      std::vector<std::string> held;
      for (const std::string& v : FieldsOfText(*existing, fits)) held.push_back(plat::Cp437ToUtf8(v));
      bool adrSeen = false;
      for (const std::string& line : Unfolded(*existing)) {
        if (line.empty()) continue;
        const std::string name = NameOf(line);
        if (name == "END") break;
        if (name == "BEGIN" || name == "VERSION" || name == "UID" || name == "FN" || name == "ORG" ||
            name == "TITLE" || name == "NOTE" || name == "REV" || name == "PRODID" || name == "N")
          continue;
        // Only the first ADR is passed over here; a second one goes on to the tests below and can
        // be kept.
        if (name == "ADR" && !adrSeen) {
          adrSeen = true;
          continue;
        }
        // The number is looked for among the fields the file itself gives, not those of the
        // record. So when a number was changed in the organizer, the old one is still recognized
        // and does not stay beside the new one.
        if (name == "TEL" && std::find(held.begin() + 1, held.begin() + kFirstNoteField, ValueOf(line)) !=
                                 held.begin() + kFirstNoteField)
          continue;
        // The line is wrapped in a card of its own so that the parser yields just this property.
        // An empty note line for it means the phone book passes it over, and it is kept without
        // further test.
        const std::vector<exchange::VCard> one = exchange::ParseVCards("BEGIN:VCARD\r\n" + line + "\r\nEND:VCARD\r\n");
        const std::string extra =
            one.empty() || one[0].properties.empty() ? std::string() : exchange::ExtraNoteLine(one[0].properties[0]);
        if (!extra.empty()) {
          int at = 0;
          for (int k = kFirstNoteField; k <= phonebook::kFieldCount && at == 0; ++k)
            if (plat::Cp437ToUtf8(phonebook::FieldText(r, k)) == extra) at = k;
          if (at == 0) continue;  // the line was changed or taken out here
          // Blanking the note line also means that a second equal property needs a note line of
          // its own to be kept.
          phonebook::SetField(r, at, std::string());
        }
        kept += line + "\r\n";  // as the file had it, unfolded
      }
    }
    std::string card = exchange::CardVcf(r, n);
    const std::string ours = "UID:" + UidFor(place) + "\r\n";
    // A card that came from the directory keeps its own UID: the one made from the record number
    // is swapped for it.
    const std::size_t at = card.find(ours);
    if (at != std::string::npos && uid != UidFor(place))
      card.replace(at, ours.size(), exchange::ContentLine("UID", {uid}));
    card.insert(card.rfind("END:VCARD"), kept);
    return card;
  }

  std::string UidOf(const std::string& text) override {
    const std::vector<exchange::VCard> cards = exchange::ParseVCards(text);
    if (cards.empty()) return std::string();
    const exchange::VProperty* uid = cards[0].Find("UID");
    return uid != nullptr && !uid->components.empty() ? uid->components[0] : std::string();
  }

  // Returns the place for a card, or an empty string with the reason when the phone book cannot
  // hold it. Nothing is written here; a free record is offered again until `taken` says it is in
  // use.
  std::string PlaceFor(const std::string& text, const std::string& current,
                       const std::function<bool(const std::string&)>& taken, std::string& reason) override {
    bool fits = true;
    const std::vector<std::string> f = FieldsOfText(text, fits);
    if (f.empty()) {
      reason = "holds no card";
      return std::string();
    }
    if (f[1].empty() && f[2].empty()) {
      reason = "a card without a name";
      return std::string();
    }
    if (!fits) {
      reason = "a card with more than the phone book's fields hold";
      return std::string();
    }
    // A card that already has a record stays in it.
    if (current.rfind("C|", 0) == 0) return current;
    while (next_ < free_.size() && taken("C|" + std::to_string(free_[next_]))) ++next_;
    if (next_ < free_.size()) return "C|" + std::to_string(free_[next_]);
    // No free record is left, so the card goes behind the last: with 40 records, 0 to 39, it gets
    // "C|40", and Write then raises the count to 41.
    return "C|" + std::to_string(count_);
  }

  // Takes the same steps as Store but leaves the file alone, so the engine can tell whether both
  // sides made the same change.
  std::uint64_t WouldHash(const std::string&, const std::string& text) override {
    bool fits = true;
    PhoneRecord r;
    FillRecord(r, FieldsOfText(text, fits));
    return HashOfFields(r);
  }

  bool Store(const std::string& place, const std::string& text, std::string& error) override {
    bool fits = true;
    PhoneRecord r;
    FillRecord(r, FieldsOfText(text, fits));
    return Write(RecordOf(place), r, error);
  }

  // Writes a blank record instead of taking it out, so the other records keep their numbers and
  // with them their places and UIDs.
  void Clear(const std::string& place) override {
    PhoneRecord r;
    phonebook::ClearRecord(r);
    std::string error;
    Write(RecordOf(place), r, error);
  }

  // Adds each differing value of the other card as a note line. All the checks work on a copy of
  // the record, so a false return for lack of room leaves the file as it was.
  bool Merge(const std::string& place, const std::string& text) override {
    const std::uint32_t n = RecordOf(place);
    PhoneRecord r;
    if (!Read(n, r)) return false;
    bool fits = true;
    const std::vector<std::string> other = FieldsOfText(text, fits);
    if (!fits || other.empty()) return false;
    std::vector<std::string> lines;
    for (int k = 1; k <= phonebook::kFieldCount; ++k) {
      const std::string& v = other[static_cast<std::size_t>(k)];
      if (!v.empty() && v != phonebook::FieldText(r, k)) lines.push_back(kOtherSide + v);
    }
    int free = phonebook::kFieldCount;  // the first note line of the empty ones at the end
    while (free >= kFirstNoteField && phonebook::FieldText(r, free).empty()) --free;
    ++free;
    // If the last filled note line is kFieldCount - 2, free is kFieldCount - 1 and two lines fit,
    // but not three. Blank lines between filled ones are not used. With nothing to add, even a
    // full card passes.
    if (free + static_cast<int>(lines.size()) - 1 > phonebook::kFieldCount) return false;
    for (const std::string& line : lines) {
      if (static_cast<int>(line.size()) > phonebook::Capacity(free)) return false;
      phonebook::SetField(r, free++, line);
    }
    std::string error;
    return Write(n, r, error);
  }

  // Reads the record from the file again; 0 means either blank or not readable.
  std::uint64_t HashNow(const std::string& place) override {
    PhoneRecord r;
    return Read(RecordOf(place), r) ? HashOfFields(r) : 0;
  }

  std::string Label(const std::string& place) override {
    PhoneRecord r;
    // Records count from 0 but the reader's cards from 1, so record 0 is "card 1".
    if (!Read(RecordOf(place), r)) return "card " + std::to_string(RecordOf(place) + 1);
    const std::string a = plat::Cp437ToUtf8(phonebook::FieldText(r, 1));
    const std::string b = plat::Cp437ToUtf8(phonebook::FieldText(r, 2));
    return "the card " + (a.empty() || b.empty() ? a + b : a + ", " + b);
  }

 private:
  // Opens and closes the file for each record. On failure `r` is left untouched, since the shared
  // phoneRecord is copied only after a good read.
  bool Read(std::uint32_t n, PhoneRecord& r) {
    if (n >= count_) return false;
    plat::IoResult();
    phonebook::OpenPhoneFile(phonebook::kPhoneFile);
    phonebook::ReadPhoneRecord(n);
    const bool ok = plat::IoResult() == 0;
    phonebook::ClosePhoneFile();
    plat::IoResult();
    if (ok) r = phonebook::phoneRecord;
    return ok;
  }

  bool Write(std::uint32_t n, const PhoneRecord& r, std::string& error) {
    if (!plat::FileExists(phonebook::kPhoneFile)) {
      error = std::string("there is no ") + phonebook::kPhoneFile + " in this directory";
      return false;
    }
    // The write calls below are not given the record; it is handed over in the shared phoneRecord.
    phonebook::phoneRecord = r;
    plat::IoResult();
    phonebook::OpenPhoneFile(phonebook::kPhoneFile);
    phonebook::CountPhoneRecords();
    if (n >= count_) {
      // New cards go in at the end in turn, so n is the count here.
      phonebook::AppendPhoneRecord();
      count_ = n + 1;
    } else {
      phonebook::WritePhoneRecord(n);
    }
    phonebook::ClosePhoneFile();
    plat::IoResult();
    return true;
  }

  // Records in the file as of the scan, raised by each append; Read refuses numbers from here on.
  std::uint32_t count_ = 0;
  // The blank records found by the scan. Records cleared later in the run are not added.
  std::vector<std::uint32_t> free_;
  // Position in free_ of the first record not yet found taken; it only moves forward.
  std::size_t next_ = 0;
};

}  // namespace

// Each run needs a new object, because ScanLocal adds to free_ without emptying it first.
std::unique_ptr<Kind> MakeCardKind() { return std::make_unique<CardKind>(); }

}  // namespace itemsync
