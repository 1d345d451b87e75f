// Reminders: the applet and the view used by the start-up alert.
#pragma once
#include <cstdint>

namespace reminders {

// The applet: the list of the 15 slots, the view of one, and its commands.
void RunReminders();
// The list screen, with the selection bar on slot 1.
void DrawReminderList();
// The view panel and its header line.
void DrawReminderFrame();
// Reads the record of the slot and draws its heading and body into the view
// panel; draws nothing when the record cannot be read.
void ShowReminder(std::uint32_t slot);
// The Update command: a new date and description, then the body in the editor.
void UpdateReminder(std::uint32_t slot);

}  // namespace reminders
