// Placeholder until the reminder view lands.
#include "reminders/reminders.h"

namespace reminders {
void DrawReminderFrame() {}
void ShowReminder(std::uint32_t) {}
}  // namespace reminders
