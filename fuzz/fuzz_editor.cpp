// The note editor over an arbitrary record, driven by an arbitrary script of
// keys and clicks, in the notes and the calendar geometry.
#include <cstdlib>
#include <cstring>

#include "notes/editor.h"
#include "records/noterec.h"
#include "target.h"
#include "world.h"

namespace {

// True when the script holds a key that deletes or replaces text: Backspace,
// Delete, Ctrl+D, Ctrl+Y, or Insert (overwrite mode replaces characters).
bool DeletesText(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == 0 && i + 1 < n) {
      if (p[i + 1] == 83 || p[i + 1] == 82) return true;
      ++i;
    } else if (p[i] == 0xFE && i + 2 < n) {
      i += 2;
    } else if (p[i] == 8 || p[i] == 4 || p[i] == 25) {
      return true;
    }
  }
  return false;
}

// How many cells of the body hold each code; blanks (0 and space) are not counted.
void CountCodes(std::size_t (&counts)[256]) {
  for (std::size_t& c : counts) c = 0;
  for (int i = 1; i < notes::kBodyCells; ++i) ++counts[notes::noteRecord.body[i]];
  counts[0] = counts[32] = 0;
}

int FuzzEditor(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool calendar = (data[0] & 1) != 0;
  const dkfuzz::Split in = dkfuzz::SplitInput(data + 1, size - 1, 255);
  std::uint8_t record[notes::kNoteRecordSize] = {};
  std::memcpy(record, in.rest, in.restSize < sizeof record ? in.restSize : sizeof record);
  dkfuzz::FreshRun();
  notes::DecodeNote(record, notes::noteRecord);
  const std::uint8_t cellZero = notes::noteRecord.body[0];
  std::size_t before[256];
  CountCodes(before);
  dkfuzz::PushScript(in.script, in.scriptSize);
  bool ended = false;
  dkfuzz::Guarded([&] {
    if (calendar) {
      notes::DrawNoteBody(9, 9, 50, 15);
      notes::NoteEditor(9, 9, 50, 15, 4);
    } else {
      notes::DrawNoteBody(8, 6, 55, 17);
      notes::NoteEditor(8, 6, 55, 17, 0);
    }
    ended = true;
  });
  // Without a key that deletes, no stored character is lost once the editor
  // has ended.
  if (ended && !DeletesText(in.script, in.scriptSize)) {
    std::size_t after[256];
    CountCodes(after);
    for (int c = 0; c < 256; ++c)
      if (after[c] < before[c]) std::abort();
  }
  // Cell 0 is never touched.
  if (notes::noteRecord.body[0] != cellZero) std::abort();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("editor", FuzzEditor)
