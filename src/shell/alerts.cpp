// Placeholder until the start-up alerts land.
#include "shell/startup.h"

namespace shell {
void ReminderAlert() {}
void AppointmentAlert() {}
void NoteAlert() {}
}  // namespace shell
