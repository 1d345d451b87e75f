// Placeholder until the notes applet lands.
#include "notes/notesapp.h"

#include "ui/event.h"

namespace notes {
void RunNotes() { ui::EventState.key = 0; ui::EventState.mouseButtons = 0; }
void ShowNote() {}
}  // namespace notes
