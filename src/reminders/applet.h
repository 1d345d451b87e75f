// The reminders applet's own state and the pieces its commands share.
#pragma once
#include <cstdint>

#include "records/reminderslots.h"

namespace reminders {

// The record number under the selection bar; 0 whenever the list is drawn.
extern std::uint32_t currentSlot;

void DeleteReminder();
void MoveReminder();

}  // namespace reminders
