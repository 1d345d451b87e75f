// The list screen: the 15 slots in their frames, under the applet's bars.
#include <string>

#include "platform/host/files.h"
#include "records/noterec.h"
#include "reminders/applet.h"
#include "reminders/reminders.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace reminders {

namespace {

using state::Settings;

// The rows are 16 pixels apart, but the labels of slots 12-15 stand 15
// apart, as they always have, a little higher than their rows.
constexpr const char* kSlotLabels[kSlots] = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8",
                                             " 9", "10", "11", "12", "13", "14", "15"};
int LabelY(std::uint32_t k) { return k < 11 ? 70 + 16 * static_cast<int>(k) : 245 + 15 * static_cast<int>(k - 11); }

void DrawFrameAndBars() {
  ui::DrawClock(525, 1, 0);
  ui::DrawScreenFrame({35, 615, 20, 615});

  ui::FillBox(70, 70, 595, 325, 0, 0, 1);
  ui::FillBox(60, 45, 580, 60, 0, 4, 1);
  ui::FillBox(60, 60, 580, 315, Settings.panelText, Settings.panelFill, 1);

  ui::SetColor(Settings.panelText);
  ui::Line(65, 62, 65, 310);
  ui::Line(95, 62, 95, 310);
  ui::Line(575, 62, 575, 310);
  ui::Line(65, 62, 575, 62);
  ui::Line(65, 310, 575, 310);
  ui::OutTextXY(5, 2, "ESC");
  for (std::uint32_t k = 0; k < kSlots; ++k) ui::OutTextXY(70, LabelY(k), kSlotLabels[k]);
  ui::OutTextXY(50, 340, "  DESKWARD PLUS 1.6");
  ui::OutTextXY(250, 2, "   [REMINDER]");

  const bool printer = Settings.printerOption == 1;
  ui::FillBox(0, 14, 720, 34, 0, Settings.barColour, 1);
  ui::DrawButton(10, 17, 60, 30, 0, 7, "Help");
  ui::DrawButton(80, 17, 140, 30, 0, 7, "Update");
  ui::DrawButton(160, 17, 226, 30, 0, 7, "Delete");
  ui::DrawButton(246, 17, 296, 30, 0, 7, "Move");
  if (printer) ui::DrawButton(316, 17, 370, 30, 0, 7, "Print");
  // Update and Print work only in the view: their letters are black here.
  ui::SetColor(0);
  ui::OutTextXY(85, 21, "U");
  if (printer) ui::OutTextXY(321, 21, "P");

  ui::DrawTriangleBox(420, 11, 0);
  ui::DrawTriangleBox(450, 11, 1);
  ui::DrawClock(525, 1, 0);
  ui::DrawDateBanner(135, 2);
}

}  // namespace

void DrawReminderList() {
  DrawFrameAndBars();
  // The bar, stepped down the rows in red, leaves a frame around each one.
  ui::BarInit(98, 65, 474, 4, 4, 16, 0);
  for (std::uint32_t k = 1; k < kSlots; ++k) ui::BarDown();

  ui::SetColor(0);
  plat::IoResult();
  notes::OpenNoteFile(kReminderFile);
  for (std::uint32_t k = 0; k < kSlots; ++k) {
    notes::ReadNote(k);
    // A slot past the end of a short file shows empty, not the row above it.
    if (plat::IoResult() != 0) continue;
    ui::OutTextXY(105, 70 + 16 * static_cast<int>(k), notes::Heading(notes::noteRecord));
  }
  notes::CloseNoteFile();
  plat::IoResult();

  ui::BarInit(99, 66, 472, 0, Settings.panelFill, 14, 1);
}

}  // namespace reminders
