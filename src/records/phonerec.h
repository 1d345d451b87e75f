// PhoneRecord (1196 bytes) and the phone-file channel.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

constexpr int kPhoneRecordSize = 1196;
constexpr const char* kPhoneFile = "HBPHONE.dat";
// Fields 1-9 are the card, 10-16 the seven note lines.
constexpr int kCardFields = 9;
constexpr int kNoteLines = 7;
constexpr int kFieldCount = kCardFields + kNoteLines;

// A length byte and the characters; fields of capacity 70 use the first 70.
struct PhoneText {
  std::uint8_t length;
  std::uint8_t chars[80];
};

struct PhoneRecord {
  PhoneText companyOrName, contactOrPhone, titleOrWorkPhone, phoneOrAddress, faxOrCity, addressOrState;
  PhoneText cityOrZip, stateOrComment, zipOrOther;
  PhoneText notes[kNoteLines];
};

extern PhoneRecord phoneRecord;  // the record buffer every read fills
// The current record (0-based) and the record count, both 32 bits wide so that
// files of more than 65,535 cards work.
extern std::uint32_t phoneIndex;
extern std::uint32_t phoneCount;

// Field k (1-16) of a record, its capacity (80 or 70), its value and a new
// value (cut to the capacity; the bytes after the new length become zeros).
PhoneText& Field(PhoneRecord& r, int k);
const PhoneText& Field(const PhoneRecord& r, int k);
int Capacity(int k);
std::string FieldText(const PhoneRecord& r, int k);
std::string_view FieldView(const PhoneRecord& r, int k);  // the same, in the record
void SetField(PhoneRecord& r, int k, std::string_view value);
// All sixteen fields empty, every byte zero (nothing of a deleted card stays).
void ClearRecord(PhoneRecord& r);

void EncodePhone(const PhoneRecord& r, std::uint8_t* out);
void DecodePhone(const std::uint8_t* in, PhoneRecord& r);

void OpenPhoneFile(const std::string& name);
void ClosePhoneFile();
void CountPhoneRecords();
// Unchecked: a failure leaves the buffer as it was and sets plat::ioStatus.
void ReadPhoneRecord(std::uint32_t n);
// Checked: a failure, or an index past the count, is a run-time error.
void WritePhoneRecord(std::uint32_t n);
// Adds the buffer at record count x 1196; checked like the record write.
void AppendPhoneRecord();
// Adds `count` cards, encoded one after another in `bytes`, at the end of
// the phone file with one write: all of them or, on a failure (a run-time
// error), none.
void AppendPhoneRecords(const std::uint8_t* bytes, std::uint32_t count);
// Reads fields `first` to `last` (1-16) of the open file's cards from 0 on,
// many cards at a time, giving each card's number and the values of those
// fields (fields[0] is field `first`) to `visit`, until it returns false,
// `limit` cards have been read or the file ends. The record buffer is left
// alone.
using PhoneVisit = std::function<bool(std::uint32_t n, const std::string_view* fields)>;
void ScanPhoneFields(std::uint32_t limit, int first, int last, const PhoneVisit& visit);

}  // namespace phonebook
