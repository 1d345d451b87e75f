// HREMIND.DAT: fifteen note records, one a reminder slot, each headed by its
// month and day.
#pragma once
#include <cstdint>

namespace reminders {

constexpr const char* kReminderFile = "HREMIND.DAT";
// Records 0-14 are the slots "# 1" to "# 15".
constexpr std::uint32_t kSlots = 15;

// Reads the slot into the current note record. A slot the file does not hold
// reads as an empty record, so nothing of another slot is kept.
void LoadSlot(std::uint32_t slot);
// Writes the current note record at the slot. When the file is shorter, it is
// first filled up to the slot with empty records; noteCount is counted again.
void WriteSlot(std::uint32_t slot);
// noteCount := the records of HREMIND.DAT.
void CountReminders();

}  // namespace reminders
