// The phone record and the one program-wide channel for HBPHONE.dat.
#include "records/phonerec.h"

#include <cstring>
#include <vector>

#include "platform/core/exitcode.h"
#include "platform/host/files.h"

namespace phonebook {

PhoneRecord phoneRecord{};
std::uint32_t phoneIndex = 0;
std::uint32_t phoneCount = 0;

namespace {

// Declared ahead because the channel takes it as an initial value, while its body needs the field
// helpers below.
std::string CardText(const std::uint8_t* bytes);
plat::RecordChannel phoneChannel{-1, kPhoneRecordSize, "OpenPhoneFile", CardText};

constexpr int kWideFields = 6;  // fields 1-6 hold 80 characters, the rest 70
constexpr int kWideBytes = 81;
constexpr int kNarrowBytes = 71;
// 6 x 81 + 10 x 71 = 486 + 710 = 1196, each field counted with its length byte.
static_assert(kWideFields * kWideBytes + (kFieldCount - kWideFields) * kNarrowBytes == kPhoneRecordSize);

// Offset of field k's length byte in the encoded record: field 6 is at 405, field 7 at 486, field
// 16 at 1125. It does not apply to PhoneRecord in memory, where narrow fields take 81 bytes too.
int FieldAt(int k) {
  if (k <= kWideFields) return (k - 1) * kWideBytes;
  return kWideFields * kWideBytes + (k - 1 - kWideFields) * kNarrowBytes;
}

// A number out of range lands on the nearest field, so Field has a valid reference to return for
// any k.
int ClampK(int k) { return k < 1 ? 1 : (k > kFieldCount ? kFieldCount : k); }

// A template, so that one switch serves both versions of Field; a const record yields a const
// field.
template <typename Record>
auto& FieldOf(Record& r, int k) {
  switch (ClampK(k)) {
    case 1: return r.companyOrName;
    case 2: return r.contactOrPhone;
    case 3: return r.titleOrWorkPhone;
    case 4: return r.phoneOrAddress;
    case 5: return r.faxOrCity;
    case 6: return r.addressOrState;
    case 7: return r.cityOrZip;
    case 8: return r.stateOrComment;
    case 9: return r.zipOrOther;
    // Fields 10 to 16 become notes[0] to notes[6].
    default: return r.notes[ClampK(k) - 1 - kCardFields];
  }
}

// A card for a rescue file: its fields that hold text, one a line.
std::string CardText(const std::uint8_t* bytes) {
  PhoneRecord r;
  DecodePhone(bytes, r);
  std::string text;
  for (int k = 1; k <= kFieldCount; ++k)
    if (const std::string v = FieldText(r, k); !v.empty()) text += v + "\n";
  return text;
}

}  // namespace

PhoneText& Field(PhoneRecord& r, int k) { return FieldOf(r, k); }
const PhoneText& Field(const PhoneRecord& r, int k) { return FieldOf(r, k); }

// The length byte is taken off: 80 for fields 1-6, 70 for 7-16.
int Capacity(int k) { return ClampK(k) <= kWideFields ? kWideBytes - 1 : kNarrowBytes - 1; }

std::string FieldText(const PhoneRecord& r, int k) { return std::string(FieldView(r, k)); }

// The view points into r, so it holds only while r exists and the field is unchanged; FieldText
// makes a copy. A stored length above the capacity is cut here.
std::string_view FieldView(const PhoneRecord& r, int k) {
  const PhoneText& t = Field(r, k);
  const int cap = Capacity(k);
  const int length = t.length > cap ? cap : t.length;
  return std::string_view(reinterpret_cast<const char*>(t.chars), static_cast<std::size_t>(length));
}

void SetField(PhoneRecord& r, int k, std::string_view value) {
  PhoneText& t = Field(r, k);
  const std::size_t cap = static_cast<std::size_t>(Capacity(k));
  const std::size_t length = value.size() > cap ? cap : value.size();
  t.length = static_cast<std::uint8_t>(length);
  std::memcpy(t.chars, value.data(), length);
  // Clears to the end of the 80-byte array, also in fields of capacity 70, so no tail of a longer
  // old value remains.
  std::memset(t.chars + length, 0, sizeof t.chars - length);
}

void ClearRecord(PhoneRecord& r) { r = PhoneRecord{}; }

void EncodePhone(const PhoneRecord& r, std::uint8_t* out) {
  // Writes one field and moves `out` past it. The order of the calls below must match the offsets
  // of FieldAt, by which DecodePhone finds the fields again.
  const auto put = [&out](const PhoneText& t, std::size_t capacity) {
    *out++ = t.length;
    std::memcpy(out, t.chars, capacity);
    out += capacity;
  };
  for (const PhoneText* t : {&r.companyOrName, &r.contactOrPhone, &r.titleOrWorkPhone, &r.phoneOrAddress,
                             &r.faxOrCity, &r.addressOrState})
    put(*t, kWideBytes - 1);
  for (const PhoneText* t : {&r.cityOrZip, &r.stateOrComment, &r.zipOrOther}) put(*t, kNarrowBytes - 1);
  for (const PhoneText& t : r.notes) put(t, kNarrowBytes - 1);
}

// The length byte is kept as stored, even above the capacity, since FieldView does the cutting. In
// fields of capacity 70 the last ten bytes of chars are not touched.
void DecodePhone(const std::uint8_t* in, PhoneRecord& r) {
  for (int k = 1; k <= kFieldCount; ++k) {
    PhoneText& t = Field(r, k);
    t.length = in[FieldAt(k)];
    std::memcpy(t.chars, in + FieldAt(k) + 1, static_cast<std::size_t>(Capacity(k)));
  }
}

void OpenPhoneFile(const std::string& name) {
  phoneChannel.place = "OpenPhoneFile";
  plat::ChannelOpen(phoneChannel, name);
}

void ClosePhoneFile() { plat::ChannelClose(phoneChannel); }

void CountPhoneRecords() { phoneCount = plat::ChannelCount(phoneChannel); }

void ReadPhoneRecord(std::uint32_t n) {
  std::uint8_t bytes[kPhoneRecordSize];
  if (plat::ChannelRead(phoneChannel, n, bytes)) DecodePhone(bytes, phoneRecord);
}

void WritePhoneRecord(std::uint32_t n) {
  std::uint8_t bytes[kPhoneRecordSize];
  EncodePhone(phoneRecord, bytes);
  phoneChannel.place = "WritePhoneRecord";
  plat::ChannelWrite(phoneChannel, n, bytes);
}

// phoneCount is not raised here; CountPhoneRecords takes it from the file.
void AppendPhoneRecord() {
  std::uint8_t bytes[kPhoneRecordSize];
  EncodePhone(phoneRecord, bytes);
  (void)plat::IoResult();  // an older unchecked failure is not this one's
  plat::ChannelAppend(phoneChannel, bytes);
  // A card that could not be stored is not lost in silence.
  const int err = plat::IoResult();
  if (err != 0) plat::RuntimeError(err, "AppendPhoneRecord");
}

void AppendPhoneRecords(const std::uint8_t* bytes, std::uint32_t count) {
  (void)plat::IoResult();
  plat::ChannelAppendRecords(phoneChannel, bytes, count);
  const int err = plat::IoResult();
  if (err != 0) plat::RuntimeError(err, "AppendPhoneRecord");
}

// Reads just the span of bytes from the first field to the last of each card. The views given to
// `visit` point into the run buffer, which the next read overwrites, so a visitor copies what it
// wants to keep.
void ScanPhoneFields(std::uint32_t limit, int first, int last, const PhoneVisit& visit) {
  constexpr std::uint32_t kRun = 4096;  // cards per read
  first = ClampK(first);
  // A last field below the first becomes the first, so the span covers at least one field and the
  // width stays positive.
  last = ClampK(last) < first ? first : ClampK(last);
  const int from = FieldAt(first);
  // For fields 2 to 7 the span starts at 81 and is 486 + 70 + 1 - 81 = 476 bytes wide.
  const int width = FieldAt(last) + Capacity(last) + 1 - from;
  // Sized for the largest run that will be read; with a limit of 0 it is empty and the loop never
  // starts.
  std::vector<std::uint8_t> run(static_cast<std::size_t>(limit < kRun ? limit : kRun) * static_cast<std::size_t>(width));
  std::string_view values[kFieldCount];
  std::uint32_t n = 0;
  while (n < limit) {
    // A limit of 10,000 is read as runs of 4096, 4096 and 1808 cards.
    const std::uint32_t want = limit - n < kRun ? limit - n : kRun;
    const std::uint32_t got = plat::ChannelReadFields(phoneChannel, n, want, static_cast<std::uint32_t>(from),
                                                      static_cast<std::uint32_t>(width), run.data());
    for (std::uint32_t i = 0; i < got; ++i, ++n) {
      const std::uint8_t* card = run.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
      for (int k = first; k <= last; ++k) {
        // FieldAt counts from the start of the card, the buffer from the first field read: in a
        // span starting at field 2, field 3 is at 162 - 81 = 81.
        const std::uint8_t* at = card + (FieldAt(k) - from);
        const std::size_t length = at[0] > Capacity(k) ? static_cast<std::size_t>(Capacity(k)) : at[0];
        values[k - first] = std::string_view(reinterpret_cast<const char*>(at + 1), length);
      }
      if (!visit(n, values)) return;
    }
    if (got < want) return;  // the end of the file
  }
}

}  // namespace phonebook
