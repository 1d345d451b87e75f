// The note editor over the body of the current note record.
#pragma once

namespace notes {

void NoteEditor(int left, int top, int width, int height, int mode);
void DrawNoteBody(int left, int top, int width, int height);

}  // namespace notes
