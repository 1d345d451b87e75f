/*
 * Draws the question box and asks in it, taking the answer through the shared event record or the
 * line input. DrawQuestionBox leaves colour 7 set, which the question texts rely on.
 */
#include "ui/question.h"

#include <string>

#include "platform/core/input.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace ui {

void DrawQuestionBox() {
  FillBox(78, 106, 552, 142, 0, 0, 1);
  FillBox(80, 108, 550, 140, 7, 4, 1);
}

void AskMoveTarget(std::uint64_t from, int maxLen) {
  DrawQuestionBox();
  FillBox(330, 113, 380, 128, 0, 7, 1);
  Rectangle(330, 113, 380, 128);
  SetColor(7);
  OutTextXY(96, 118, "MOVE FROM RECORD");
  SetColor(14);
  OutTextXY(230, 118, std::to_string(from));
  SetColor(0);
  OutTextXY(270, 118, "TO");
  SetColor(7);
  // Column 43 is x = 344, inside the entry box drawn above.
  LineInput(43, 117, maxLen, "");
}

void AskOverwrite(std::int64_t target) {
  DrawQuestionBox();
  OutTextXY(96, 118, "THIS WILL OVERWRITE RECORD NUMBER ");
  SetColor(14);
  OutTextXY(368, 118, std::to_string(target));
  SetColor(7);
  OutTextXY(405, 118, "CONTINUE [Y/N] ?");
  // The answer stays in EventState for the caller to test.
  WaitEvent();
}

bool AskInQuestionBox(int x, std::string_view question) {
  plat::Delay(100);
  DrawQuestionBox();
  OutTextXY(x, 120, question);
  WaitEvent();
  // A mouse click also ends the wait, but leaves key at 255 and so counts as no.
  return KeyIs('y');
}

bool AskDeleteRecord() { return AskInQuestionBox(96, "  DO YOU REALLY WANT TO DELETE THIS RECORD. [Y/N] ? "); }

}  // namespace ui
