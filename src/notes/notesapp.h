// The notes applet.
#pragma once

namespace notes {

void RunNotes();
void ShowNote();

}  // namespace notes
