// The reminders applet's own state and the pieces its commands share.
#pragma once
#include <cstdint>

namespace reminders {

constexpr const char* kReminderFile = "HREMIND.DAT";
// Records 0-14 are the slots "# 1" to "# 15".
constexpr std::uint32_t kSlots = 15;

// The record number under the selection bar; 0 whenever the list is drawn.
extern std::uint32_t currentSlot;

// Reads the slot into the current note record. A slot the file does not hold
// reads as an empty record, so nothing of another slot is kept.
void LoadSlot(std::uint32_t slot);
// Writes the current note record at the slot. When the file is shorter, it is
// first filled up to the slot with empty records; noteCount is counted again.
void WriteSlot(std::uint32_t slot);
// noteCount := the records of HREMIND.DAT.
void CountReminders();

void DeleteReminder();
void MoveReminder();

}  // namespace reminders
