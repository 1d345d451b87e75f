// The reminder view: the panel with its date field and the record display,
// shared by the reminders applet and the start-up reminder alert.
#include "notes/notebody.h"
#include "platform/host/files.h"
#include "records/noterec.h"
#include "reminders/applet.h"
#include "reminders/reminders.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace reminders {

void DrawReminderFrame() {
  const state::SettingsRecord& s = state::Settings;
  ui::FillBox(50, 44, 580, 65, 0, 4, 1);
  ui::FillBox(50, 66, 580, 300, 0, s.panelFill, 1);
  ui::FillBox(50, 300, 600, 325, s.backPen, s.backColour, state::activePattern);
  ui::FillBox(65, 302, 590, 312, 0, 0, 1);
  ui::FillBox(582, 70, 595, 312, 0, 0, 1);
  ui::FillBox(139, 50, 480, 62, 0, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(53, 68, 577, 297);
  ui::Rectangle(139, 49, 480, 62);
  ui::Rectangle(50, 44, 580, 66);
  ui::Rectangle(50, 44, 580, 300);
  ui::SetColor(7);
  ui::OutTextXY(75, 53, "  DATE                                               UPDATE ?");
  ui::SetColor(0);
}

void ShowReminder(std::uint32_t slot) {
  plat::IoResult();  // the read below decides, not an older failure
  notes::OpenNoteFile(kReminderFile);
  notes::ReadNote(slot);
  if (plat::IoResult() != 0) {
    notes::CloseNoteFile();
    return;
  }
  ui::SetColor(state::Settings.panelText);
  ui::OutTextXY(152, 52, notes::Heading(notes::noteRecord));
  notes::DrawBody(notes::noteRecord, false);
  notes::CloseNoteFile();
}

}  // namespace reminders
