// The note-record files as the start-up alerts and the applets read them:
// HNOTE.DAT (the note alert, the notes applet), HREMIND.DAT (the reminder
// alert, the reminders) and HAPPOINT.DAT (the appointment alert, the
// calendar). The input picks the file, then gives a key script and the
// file's bytes, of any length.
#include "calendar/calendar.h"
#include "notes/notesapp.h"
#include "reminders/reminders.h"
#include "shell/startup.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzNoteFiles(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 3;
  const dkfuzz::Split in = dkfuzz::SplitInput(data + 1, size - 1, 48);
  static const char* const kFiles[3] = {"Hnote.dat", "HREMIND.DAT", "HAPPOINT.dat"};
  dkfuzz::FreshRun();
  dkfuzz::PutFile(kFiles[which], in.rest, in.restSize);
  dkfuzz::PushScript(in.script, in.scriptSize);
  dkfuzz::Guarded([&] {
    switch (which) {
      case 0:
        shell::NoteAlert();
        notes::RunNotes();
        break;
      case 1:
        shell::ReminderAlert();
        reminders::RunReminders();
        break;
      default:
        shell::AppointmentAlert();
        calendar::RunCalendar();
        break;
    }
  });
  for (const char* f : kFiles) dkfuzz::RestoreFile(f);
  dkfuzz::RestoreFile("HDAILY.dat");
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("note_files", FuzzNoteFiles)
