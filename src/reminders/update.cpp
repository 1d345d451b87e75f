// The commands that change HREMIND.DAT: Update, Delete and Move.
#include <string>

#include "notes/editor.h"
#include "notes/notebody.h"
#include "platform/host/files.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "reminders/applet.h"
#include "reminders/reminders.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/question.h"
#include "ui/widgets.h"

namespace reminders {

namespace {

using ui::EventState;

// Month, day and description, none of them checked, give the new heading.
void AskDate() {
  ui::SetColor(0);
  ui::OutTextXY(105, 104, "Month :");
  ui::OutTextXY(105, 118, "Day :");
  ui::OutTextXY(105, 130, "Description :");
  ui::LineInput(21, 104, 3, "");
  const std::string month = ui::lineText;
  ui::LineInput(19, 117, 3, "");
  const std::string day = ui::lineText;
  ui::LineInput(27, 130, 36, "");
  const std::string description = ui::lineText;
  notes::SetHeading(notes::noteRecord, month + "/" + day + " - " + description);
}

}  // namespace

void UpdateReminder(std::uint32_t slot) {
  LoadSlot(slot);
  ShowReminder(slot);
  ui::FillBox(93, 85, 557, 162, 0, 0, 1);
  ui::FillBox(88, 80, 552, 157, 0, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(88, 80, 552, 157);
  ui::OutTextXY(105, 90, "CHANGE DATE ? [Y/N]");
  ui::WaitKey();
  // The body can be edited only after a new date and description.
  if (ui::KeyIs('y')) {
    AskDate();
    DrawReminderFrame();
    ui::SetColor(0);
    ui::OutTextXY(152, 52, notes::Heading(notes::noteRecord));
    notes::DrawBody(notes::noteRecord, true);
    notes::NoteEditor(8, 6, 55, 17, 0);
  }
  // A record left unchanged is written back as it was.
  WriteSlot(slot);
  ui::ClearEvent();
}

void DeleteReminder() {
  if (ui::AskDeleteRecord()) {
    if (currentSlot >= notes::noteCount) notes::noteRecord = notes::NoteRecord{};
    // A deleted reminder keeps a heading of 30 spaces, not an empty one.
    notes::SetHeading(notes::noteRecord, std::string(30, ' '));
    for (std::uint8_t& cell : notes::noteRecord.body) cell = 0;
    WriteSlot(currentSlot);
    EventState.key = 0;
  }
  currentSlot = 0;
  DrawReminderList();
}

void MoveReminder() {
  ui::AskMoveTarget(currentSlot + 1ULL, 3);
  const int target = DecimalValue(ui::lineText, false);
  ui::AskOverwrite(target);
  // Record 15 and later are never shown, but they count in the bound.
  if (ui::KeyIs('y') && target >= 1 && static_cast<std::uint32_t>(target) < notes::noteCount) {
    LoadSlot(currentSlot);
    notes::OpenNoteFile(kReminderFile);
    notes::WriteNote(static_cast<std::uint32_t>(target - 1));
    notes::CloseNoteFile();
  }
  currentSlot = 0;
  DrawReminderList();
}

}  // namespace reminders
