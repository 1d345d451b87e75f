// The note record and the one program-wide channel for note files.
#include "records/noterec.h"

#include <cstring>

#include "platform/host/files.h"

namespace notes {

NoteRecord noteRecord{};
std::uint32_t noteCount = 0;

namespace {
plat::RecordChannel noteChannel{-1, kNoteRecordSize, "OpenNoteFile"};

constexpr int kHeadingAt = 0;
constexpr int kBodyAt = 1 + kHeadingCapacity;
static_assert(1 + kHeadingCapacity + kBodyCells == kNoteRecordSize);
}  // namespace

std::string Heading(const NoteRecord& r) {
  const int length = r.headingLength > kHeadingCapacity ? kHeadingCapacity : r.headingLength;
  return std::string(reinterpret_cast<const char*>(r.headingChars), static_cast<std::size_t>(length));
}

void SetHeading(NoteRecord& r, const std::string& value) {
  const std::size_t length = value.size() > kHeadingCapacity ? kHeadingCapacity : value.size();
  r.headingLength = static_cast<std::uint8_t>(length);
  std::memcpy(r.headingChars, value.data(), length);
}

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
