// The reminders applet: the list of 15 slots with a selection bar, the view
// of one slot, and the commands Update, Delete, Move, Print and Help.
#include "reminders/reminders.h"

#include <string>

#include "platform/core/input.h"
#include "platform/devices/printer.h"
#include "records/noterec.h"
#include "reminders/applet.h"
#include "state/settings.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/widgets.h"

namespace reminders {

std::uint32_t currentSlot = 0;

namespace {

using ui::ClearEvent;
using ui::EventState;
using ui::KeyIs;

constexpr std::uint8_t kHelpPage = 8;


// A click of any button inside the inclusive box.

void BackToList() {
  currentSlot = 0;
  DrawReminderList();
}

// Sends the heading and an empty line as one job. False when the printer
// was not ready or did not take the job: its message has been shown and the
// list drawn again.
bool PrintReminder() {
  ui::printerError = 0;
  ui::CheckPrinter(1);
  // A job the printer does not take gets the printer's message too, and the
  // program goes on.
  if (ui::printerError == 0 && !plat::PrintJob(notes::Heading(notes::noteRecord) + "\r\n\r\n"))
    ui::ShowPrinterError();
  EventState.key = 0;
  EventState.extKey = 0;
  if (ui::printerError == 0) return true;
  BackToList();
  return false;
}

// The view of the slot under the bar, or of the row clicked. False when the
// list was drawn again after a printer message, so the pass ends there.
bool View() {
  if (EventState.mouseButtons == 1)
    for (std::uint32_t k = 0; k < kSlots; ++k) {
      const int top = 66 + 16 * static_cast<int>(k);
      if (EventState.mouseY > top && EventState.mouseY < top + 14) currentSlot = k;
    }
  ui::SetColor(0);
  ui::OutTextXY(360, 2, "# " + std::to_string(currentSlot + 1));
  DrawReminderFrame();
  LoadSlot(currentSlot);
  ShowReminder(currentSlot);
  // Red first letters now mark the two commands of the view.
  ui::SetColor(0);
  ui::OutTextXY(15, 21, "H");
  ui::OutTextXY(165, 21, "D");
  ui::OutTextXY(251, 21, "M");
  ui::SetColor(4);
  ui::OutTextXY(85, 21, "U");
  if (state::Settings.printerOption == 1) ui::OutTextXY(321, 21, "P");

  ui::WaitEvent();
  if (KeyIs('p') || ui::LeftClickIn(307, 16, 369, 34))
    if (!PrintReminder()) return false;
  if (KeyIs('u') || ui::LeftClickIn(81, 16, 139, 34)) UpdateReminder(currentSlot);
  BackToList();
  ClearEvent();
  return true;
}

void Help() {
  ui::ShowHelp(kHelpPage);
  ui::WaitEvent();
  currentSlot = 0;
  CountReminders();
  DrawReminderList();
  ClearEvent();
}

}  // namespace

void RunReminders() {
  currentSlot = 0;
  CountReminders();
  DrawReminderList();
  for (;;) {
    ui::WaitEvent();
    // Every test looks at the event as the tests before it left it.
    if (EventState.key == ui::kKeyEsc || ui::LeftClickIn(1, 0, 49, 14)) {
      ClearEvent();
      return;
    }
    if (KeyIs('m') || ui::LeftClickIn(246, 16, 294, 34)) MoveReminder();
    if (KeyIs('d') || ui::LeftClickIn(161, 16, 224, 34)) DeleteReminder();
    if (ui::ScanIs(ui::kScanDown) || ui::AnyClickIn(419, 16, 439, 34)) {
      if (currentSlot == kSlots - 1) continue;
      if (ui::mousePresent == 1) plat::Delay(100);  // a held button repeats
      ui::BarDown();
      ++currentSlot;
    }
    if (ui::ScanIs(ui::kScanUp) || ui::AnyClickIn(451, 16, 469, 34)) {
      if (currentSlot == 0) continue;
      if (ui::mousePresent == 1) plat::Delay(100);
      ui::BarUp();
      --currentSlot;
    }
    if (EventState.key == ui::kKeyEnter || (EventState.mouseButtons == 1 && EventState.mouseY > 65))
      if (!View()) continue;
    if (KeyIs('h') || ui::LeftClickIn(12, 16, 49, 34)) Help();
  }
}

}  // namespace reminders
