// The three start-up alerts: today's reminder, today's appointment note and
// a pending note.
#include <string>

#include "calendar/calendar.h"
#include "notes/notesapp.h"
#include "platform/host/files.h"
#include "records/heading.h"
#include "records/noterec.h"
#include "reminders/reminders.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace shell {

namespace {

// Runs before the main screen: RunDkward picks the reminder and appointment checks by alertMode
// (mode 4 takes both) and makes the note check every time. Each check opens its own data file and
// draws only when it finds something, then waits for a key or click, or opens the calendar. They
// share notes::noteRecord, one file channel and its IoResult, so each first drops an older
// failure. todayKey and ui::currentDate must be set beforehand.
constexpr int kReminderSlots = 15;

void ThreeBeeps() {
  for (int i = 0; i < 3; ++i) ui::Beep();
}

// The frame is drawn before the record because its fills would cover the heading and body.
// ShowReminder opens and closes the reminder file itself, so the caller's open file is gone on
// return.
void ShowReminderAlert(std::uint32_t slot) {
  ui::SetPalette(2, state::Settings.paletteTwo);
  ui::FillBox(0, 0, 640, 350, state::Settings.backPen, state::Settings.backColour, state::activePattern);
  ui::FillBox(235, 25, 418, 38, 0, 0, 1);
  ui::FillBox(230, 20, 410, 32, 0, 3, 1);
  ui::SetColor(7);
  ui::OutTextXY(180, 326, "Press any key or click mouse button");
  ui::SetColor(0);
  ui::OutTextXY(230, 23, "    JUST A REMINDER");
  reminders::DrawReminderFrame();
  reminders::ShowReminder(slot);
  ThreeBeeps();
  ui::WaitEvent();
}

}  // namespace

void ReminderAlert() {
  ui::clockHeld = 1;
  plat::IoResult();
  notes::OpenNoteFile("HREMIND.DAT");
  for (int s = 0; s < kReminderSlots; ++s) {
    notes::ReadNote(static_cast<std::uint32_t>(s));
    // A slot that could not be read holds nothing of today's.
    if (plat::IoResult() != 0) continue;
    int month = 0;
    int day = 0;
    reminders::HeadingDate(notes::noteRecord, month, day);
    // The year is not compared, so a reminder left in its slot matches again on the same day next
    // year.
    if (month == ui::currentDate.month && day == ui::currentDate.day) {
      ShowReminderAlert(static_cast<std::uint32_t>(s));
      // Only the first match is shown; the loop could not read on, as the view has closed the
      // file.
      break;
    }
  }
  notes::CloseNoteFile();
  plat::IoResult();  // the view closed the channel already
  ui::clockHeld = 0;
}

void AppointmentAlert() {
  ui::FillBox(0, 0, 650, 350, 0, 0, 1);
  plat::IoResult();
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  // Only the headings are read, however many years of notes the file holds.
  std::uint32_t record = 0;
  if (calendar::FindFirstNote(todayKey, record)) {
    ThreeBeeps();
    calendar::RunCalendar();
    ui::EventState.key = 0;
  }
  plat::IoResult();
}

void NoteAlert() {
  ui::clockHeld = 1;
  plat::IoResult();
  notes::OpenNoteFile("Hnote.dat");
  notes::ReadNote(0);
  // A note that could not be read is not pending, whatever the record held.
  const bool readOk = plat::IoResult() == 0;
  notes::CloseNoteFile();
  bool pending = false;
  // One nonzero cell is enough: a body of zeros stays silent, while a single space (32) brings up
  // the note.
  if (readOk)
    for (const std::uint8_t cell : notes::noteRecord.body)
      if (cell != 0) pending = true;
  if (pending) {
    ui::SetPalette(2, state::Settings.paletteTwo);
    ui::FillBox(0, 0, 650, 350, state::Settings.backPen, state::Settings.backColour, state::activePattern);
    ui::FillBox(60, 50, 580, 60, 0, 3, 1);
    ui::Rectangle(59, 49, 580, 59);
    ui::FillBox(60, 60, 580, 300, 0, 7, 1);
    ui::FillBox(65, 302, 590, 312, 0, 0, 1);
    ui::FillBox(581, 65, 595, 312, 0, 0, 1);
    ui::FillBox(235, 25, 418, 37, 0, 0, 1);
    ui::FillBox(230, 20, 410, 32, 0, 3, 1);
    ui::Rectangle(60, 50, 580, 300);
    ui::SetColor(7);
    ui::OutTextXY(180, 325, "Press any key or click mouse button");
    ui::SetColor(0);
    ui::OutTextXY(230, 23, "      JUST A NOTE");
    notes::ShowNote();
    ThreeBeeps();
    ui::WaitEvent();
    ui::EventState.key = 0;
  }
  ui::clockHeld = 0;
}

}  // namespace shell
