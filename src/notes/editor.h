// The note editor over the body of the current note record.
#pragma once

namespace notes {

void NoteEditor(int left, int top, int width, int height, int mode);
void DrawNoteBody(int left, int top, int width, int height);

// Where the cursor stood when the last NoteEditor call ended: screen column x
// and row y, the column in the line (1-based) and the body cell.
struct EditorCursor {
  int x, y, col, pos;
};
EditorCursor LastEditorCursor();

}  // namespace notes
