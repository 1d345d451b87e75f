// NoteRecord (1582 bytes) and the note-file channel.
#pragma once
#include <cstdint>
#include <string>

namespace notes {

constexpr int kNoteRecordSize = 1582;
constexpr int kHeadingCapacity = 80;
constexpr int kBodyCells = 1501;
// A body cell of this code is shown blank.
constexpr std::uint8_t kHiddenCode = 6;

struct NoteRecord {
  std::uint8_t headingLength;
  std::uint8_t headingChars[kHeadingCapacity];
  std::uint8_t body[kBodyCells];
};

extern NoteRecord noteRecord;  // the current note record
// The body cells of one row as the last editor laid them out (its width less
// one): how a rescue file breaks a note's body into lines.
extern int bodyRowCells;
extern std::uint32_t noteCount;

// The heading's value (its first headingLength characters, at most 80).
std::string Heading(const NoteRecord& r);
// Rewrites the length byte and the characters of the new value only.
void SetHeading(NoteRecord& r, const std::string& value);

void EncodeNote(const NoteRecord& r, std::uint8_t* out);
void DecodeNote(const std::uint8_t* in, NoteRecord& r);

void OpenNoteFile(const std::string& name);
void CountNoteRecords();
void ReadNote(std::uint32_t n);
void WriteNote(std::uint32_t n);
void AppendNote();
void CloseNoteFile();

}  // namespace notes
