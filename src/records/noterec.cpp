// The note record and the one program-wide channel for note files.
#include "records/noterec.h"

#include <cstring>

#include "platform/host/files.h"

namespace notes {

// ReadNote fills this buffer, and WriteNote and AppendNote store it, so a caller that still needs
// its contents copies them first, as WriteSlot does before adding empty records.
NoteRecord noteRecord{};
int bodyRowCells = 54;
std::uint32_t noteCount = 0;

namespace {
// A note's text for a rescue file: the heading, then the body's rows (from
// cell 1 on, as the last editor laid them out) without trailing blanks.
std::string NoteText(const std::uint8_t* bytes) {
  NoteRecord r;
  DecodeNote(bytes, r);
  std::string text = Heading(r) + "\n";
  // A width of 0 or less would stop the row loop from advancing, so 54 stands in for it.
  const int columns = bodyRowCells > 0 ? bodyRowCells : 54;
  std::string rows;
  // With 54 columns the rows start at cells 1, 55, 109 and so on; the last starts at 1459 and
  // holds the 42 cells left.
  for (int at = 1; at < kBodyCells; at += columns) {
    std::string row;
    for (int c = at; c < at + columns && c < kBodyCells; ++c)
      row += r.body[c] == 0 || r.body[c] == kHiddenCode ? ' ' : static_cast<char>(r.body[c]);
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole row goes.
    row.erase(row.find_last_not_of(' ') + 1);
    rows += row + "\n";
  }
  // Drops the blank rows at the end; blank rows between lines of text stay.
  rows.erase(rows.find_last_not_of('\n') + 1);
  return text + rows;
}

plat::RecordChannel noteChannel{-1, kNoteRecordSize, "OpenNoteFile", NoteText};

constexpr int kHeadingAt = 0;
constexpr int kBodyAt = 1 + kHeadingCapacity;
static_assert(1 + kHeadingCapacity + kBodyCells == kNoteRecordSize);
}  // namespace

std::string Heading(const NoteRecord& r) {
  // The length byte can say up to 255, so the cut keeps the read inside headingChars.
  const int length = r.headingLength > kHeadingCapacity ? kHeadingCapacity : r.headingLength;
  return std::string(reinterpret_cast<const char*>(r.headingChars), static_cast<std::size_t>(length));
}

void SetHeading(NoteRecord& r, const std::string& value) {
  const std::size_t length = value.size() > kHeadingCapacity ? kHeadingCapacity : value.size();
  r.headingLength = static_cast<std::uint8_t>(length);
  std::memcpy(r.headingChars, value.data(), length);
}

// Copies all 80 heading characters whatever the length, so a decoded record encodes to the same
// bytes.
void EncodeNote(const NoteRecord& r, std::uint8_t* out) {
  out[kHeadingAt] = r.headingLength;
  std::memcpy(out + kHeadingAt + 1, r.headingChars, kHeadingCapacity);
  std::memcpy(out + kBodyAt, r.body, kBodyCells);
}

void DecodeNote(const std::uint8_t* in, NoteRecord& r) {
  r.headingLength = in[kHeadingAt];
  std::memcpy(r.headingChars, in + kHeadingAt + 1, kHeadingCapacity);
  std::memcpy(r.body, in + kBodyAt, kBodyCells);
}

void OpenNoteFile(const std::string& name) {
  noteChannel.place = "OpenNoteFile";
  plat::ChannelOpen(noteChannel, name);
}

void CountNoteRecords() { noteCount = plat::ChannelCount(noteChannel); }

void ReadNote(std::uint32_t n) {
  std::uint8_t bytes[kNoteRecordSize];
  // After a failed read noteRecord still holds the earlier note; callers such as LoadSlot test
  // plat::IoResult to notice.
  if (plat::ChannelRead(noteChannel, n, bytes)) DecodeNote(bytes, noteRecord);
}

void WriteNote(std::uint32_t n) {
  std::uint8_t bytes[kNoteRecordSize];
  EncodeNote(noteRecord, bytes);
  noteChannel.place = "WriteNote";
  plat::ChannelWrite(noteChannel, n, bytes);
}

void AppendNote() {
  std::uint8_t bytes[kNoteRecordSize];
  EncodeNote(noteRecord, bytes);
  noteChannel.place = "AppendNote";
  plat::ChannelAppend(noteChannel, bytes);
}

void CloseNoteFile() { plat::ChannelClose(noteChannel); }

}  // namespace notes
