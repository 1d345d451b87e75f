// The red question box of the record commands and Move's two questions in it.
#pragma once
#include <cstdint>

namespace ui {

// The red box over the middle of the screen (x 78-552, y 106-142); the
// drawing colour is 7 after it.
void DrawQuestionBox();
// "MOVE FROM RECORD from TO" and a line input of up to maxLen characters in
// the box; the text typed is left in lineText.
void AskMoveTarget(std::uint64_t from, int maxLen);
// "THIS WILL OVERWRITE RECORD NUMBER target CONTINUE [Y/N] ?" in the box, then
// the wait for an event.
void AskOverwrite(std::int64_t target);

}  // namespace ui
