/*
 * Switches graphics mode on and off and draws boxes, buttons and arrows from the bars, lines and
 * text of ui/graph.h. InitGraphics must come before any drawing, and CloseGraphics undoes it. The
 * shapes are built by painting over earlier layers, so the order of the calls decides what stays
 * visible.
 */
#include "ui/draw.h"

#include <cstdio>
#include <string>

#include "platform/core/exitcode.h"
#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/text/textscreen.h"
#include "ui/console.h"
#include "ui/graph.h"

namespace ui {

namespace {
plat::ExitHook previousHook = nullptr;
bool hookRegistered = false;
}  // namespace

void InitGraphics() {
  const char* error = nullptr;
  if (!plat::VideoOpen(error)) {
    // There is no driver file to ask for on this platform: any failure ends here.
    std::fprintf(stdout, "Graphics error: %s\n", error != nullptr ? error : "unknown");
    std::fflush(stdout);
    plat::Exit(1);
  }
  if (!hookRegistered) {
    // The hook closes graphics when the program exits. Registering it only once keeps
    // CloseGraphics from being saved as its own predecessor.
    previousHook = plat::SetExitHook(&CloseGraphics);
    hookRegistered = true;
  }
  ResetGraphicsState();
  ConsoleReset();
  plat::screen.graphicsOn = true;
  plat::MarkChanged();
}

void CloseGraphics() {
  if (hookRegistered) {
    plat::SetExitHook(previousHook);
    hookRegistered = false;
  }
  // After a first close this test fails, so a further call does not blank the text screen again.
  if (plat::screen.graphicsOn) {
    plat::screen.graphicsOn = false;
    // Text mode comes back blank, as setting the mode clears it: nothing of
    // the program that ran there last stays on the screen.
    plat::text::Clear();
    plat::MarkChanged();
    plat::VideoClose();
  }
}

void FillBox(int x1, int y1, int x2, int y2, int pen, int fill, int pattern) {
  SetFillStyle(pattern, fill);
  Bar(x1, y1, x2, y2);
  SetColor(pen);
}

void DrawButton(int x1, int y1, int x2, int y2, int pen, int face, std::string_view caption) {
  // Each box covers all but one edge of the last: colour 7 stays visible at x1-1 and y1-1. The
  // outlines then leave colour 8 on the right and bottom, with black outside it.
  FillBox(x1 - 1, y1 - 1, x2, y2, 0, 7, 1);
  FillBox(x1, y1, x2 + 1, y2 + 1, 0, 0, 1);
  FillBox(x1, y1, x2, y2, pen, face, 1);
  SetColor(8);
  Rectangle(x1, y1, x2, y2);
  Rectangle(x1, y1, x2 + 1, y2 + 1);
  SetColor(0);
  Rectangle(x1, y1, x2 + 2, y2 + 2);
  OutTextXY(x1 + 5, y1 + 4, caption);
  SetColor(4);
  // Text paints only its set pixels, so drawing the first letter again at the same place just
  // recolours it.
  if (!caption.empty()) OutTextXY(x1 + 5, y1 + 4, caption.substr(0, 1));
}

void DrawArrowBox(int x, int y, int direction) {
  FillBox(x, y, x + 35, y + 15, 0, 3, 1);
  SetColor(0);
  // 0 points right and 1 points left; any other value leaves the box empty.
  if (direction == 0) {
    OutTextXY(x + 23, y + 1, "\\");
    OutTextXY(x + 23, y + 7, "/");
    Line(x + 23, y + 1, x + 23, y + 14);
  } else if (direction == 1) {
    OutTextXY(x + 5, y + 1, "/");
    OutTextXY(x + 5, y + 7, "\\");
    Line(x + 12, y + 1, x + 12, y + 14);
  }
}

void DrawTriangleBox(int x, int y, int direction) {
  if (direction != 0 && direction != 1) return;
  FillBox(x - 1, y + 6, x + 21, y + 21, 0, 7, 1);
  SetColor(0);
  if (direction == 0) {
    // The flat side is at y+10 and the tip at y+18, so 0 points down; 1 is the reverse.
    Line(x + 2, y + 10, x + 10, y + 18);
    Line(x + 10, y + 18, x + 18, y + 10);
    Line(x + 2, y + 10, x + 18, y + 10);
  } else {
    Line(x + 2, y + 18, x + 10, y + 10);
    Line(x + 10, y + 10, x + 18, y + 18);
    Line(x + 2, y + 18, x + 18, y + 18);
  }
  Rectangle(x - 1, y + 6, x + 21, y + 21);
  Line(x + 22, y + 7, x + 22, y + 22);
  Line(x + 1, y + 22, x + 22, y + 22);
  Line(x + 23, y + 7, x + 23, y + 22);
}

void Beep() {
  plat::Sound(900);
  plat::Delay(25);
  plat::NoSound();
}

}  // namespace ui
