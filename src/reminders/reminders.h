// Reminders: the applet and the view used by the start-up alert.
#pragma once
#include <cstdint>

namespace reminders {

void RunReminders();
void DrawReminderFrame();
void ShowReminder(std::uint32_t slot);

}  // namespace reminders
