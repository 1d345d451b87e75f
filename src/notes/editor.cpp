// Placeholder until the editor lands.
#include "notes/editor.h"

namespace notes {
void NoteEditor(int, int, int, int, int) {}
void DrawNoteBody(int, int, int, int) {}
}  // namespace notes
