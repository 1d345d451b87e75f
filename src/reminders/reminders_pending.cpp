// The reminders list comes with its own issue; until then it returns at once.
#include "reminders/reminders.h"

#include "ui/event.h"

namespace reminders {
void RunReminders() { ui::EventState.key = 0; ui::EventState.mouseButtons = 0; }
}  // namespace reminders
