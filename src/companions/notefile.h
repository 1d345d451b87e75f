// A whole file of note records read at once, and one record written back
// through the note channel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/noterec.h"

namespace companions {

struct NoteFile {
  std::string name;
  bool found = false;  // the file exists and could be read
  std::vector<notes::NoteRecord> records;
  std::size_t tailBytes = 0;  // bytes of a cut record at the end
};

// Reads every whole record of the file (spelled in any case).
NoteFile LoadNoteFile(const std::string& name);
// Writes record n (at most the record count: n = count adds one), in the
// file and in `file.records`. A file that ends in a cut record takes no new
// record, so that the cut bytes are never overwritten: false then.
bool SaveNote(NoteFile& file, std::uint32_t n, const notes::NoteRecord& r);
// The record a deleted entry becomes: 1582 zero bytes.
notes::NoteRecord EmptyNote();

}  // namespace companions
