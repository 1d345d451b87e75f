// The slots of HREMIND.DAT: reading one, writing one, counting the file.
#include "records/reminderslots.h"

#include "platform/host/files.h"
#include "records/noterec.h"

namespace reminders {

void LoadSlot(std::uint32_t slot) {
  plat::IoResult();  // the read below decides, not an older failure
  notes::OpenNoteFile(kReminderFile);
  notes::ReadNote(slot);
  if (plat::IoResult() != 0) notes::noteRecord = notes::NoteRecord{};
  notes::CloseNoteFile();
  plat::IoResult();
}

void WriteSlot(std::uint32_t slot) {
  plat::IoResult();
  notes::OpenNoteFile(kReminderFile);
  const bool opened = plat::IoResult() == 0;
  notes::CountNoteRecords();
  // A file that cannot be opened fails on the slot's own write, so the report
  // keeps the reminder's text, not that of an empty filler.
  if (opened && notes::noteCount < slot) {
    // A short file grows the way the data-file creator makes it, so the
    // write below never lands past its end.
    const notes::NoteRecord kept = notes::noteRecord;
    notes::noteRecord = notes::NoteRecord{};
    for (std::uint32_t n = notes::noteCount; n < slot; ++n) notes::WriteNote(n);
    notes::noteRecord = kept;
  }
  notes::WriteNote(slot);
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  plat::IoResult();
}

void CountReminders() {
  notes::OpenNoteFile(kReminderFile);
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  plat::IoResult();
}

}  // namespace reminders
