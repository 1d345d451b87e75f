// The red question box of the record commands and the questions asked in it.
#pragma once
#include <cstdint>
#include <string_view>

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
// After 100 ms, the question at x in the box, then the wait for an event;
// true on y or Y.
bool AskInQuestionBox(int x, std::string_view question);
// "  DO YOU REALLY WANT TO DELETE THIS RECORD. [Y/N] ? " the same way.
bool AskDeleteRecord();

}  // namespace ui
