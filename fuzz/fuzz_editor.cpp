// The note editor over an arbitrary record, driven by an arbitrary script of
// keys and clicks, in the notes and the calendar geometry.
#include <cstdlib>
#include <cstring>

#include "notes/editor.h"
#include "notes/noterec.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzEditor(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool calendar = (data[0] & 1) != 0;
  const dkfuzz::Split in = dkfuzz::SplitInput(data + 1, size - 1, 255);
  std::uint8_t record[notes::kNoteRecordSize] = {};
  std::memcpy(record, in.rest, in.restSize < sizeof record ? in.restSize : sizeof record);
  dkfuzz::FreshRun();
  notes::DecodeNote(record, notes::noteRecord);
  const std::uint8_t cellZero = notes::noteRecord.body[0];
  dkfuzz::PushScript(in.script, in.scriptSize);
  dkfuzz::Guarded([&] {
    if (calendar) {
      notes::DrawNoteBody(9, 9, 50, 15);
      notes::NoteEditor(9, 9, 50, 15, 4);
    } else {
      notes::DrawNoteBody(8, 6, 55, 17);
      notes::NoteEditor(8, 6, 55, 17, 0);
    }
  });
  // Cell 0 is never touched.
  if (notes::noteRecord.body[0] != cellZero) std::abort();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("editor", FuzzEditor)
