// Placeholder until the note files land.
#include "notes/noterec.h"

namespace notes {
NoteRecord noteRecord{};
std::uint32_t noteCount = 0;
std::string Heading(const NoteRecord& r) {
  // A length above 80 is cut to 80, so a stored 200 gives 80 characters. The length alone ends the
  // text: a zero byte within it is kept, and length 0 gives an empty string.
  return std::string(reinterpret_cast<const char*>(r.headingChars), r.headingLength > 80 ? 80 : r.headingLength);
}
void SetHeading(NoteRecord&, const std::string&) {}
void EncodeNote(const NoteRecord&, std::uint8_t*) {}
void DecodeNote(const std::uint8_t*, NoteRecord&) {}
void OpenNoteFile(const std::string&) {}
void CountNoteRecords() {}
void ReadNote(std::uint32_t) {}
void WriteNote(std::uint32_t) {}
void AppendNote() {}
void CloseNoteFile() {}
}  // namespace notes
