// Start-up sequence, the start-up alerts and the main loop.
#pragma once
#include <cstdint>
#include <string>

#include "planner/planner.h"

namespace shell {

// The start-up day key lives with the planner, whose today search reads it.
using planner::todayKey;
extern std::uint8_t paletteStep;

void ReminderAlert();
void AppointmentAlert();
void NoteAlert();
void MainLoop();
// The whole program: start-up, alerts, main loop. Returns the exit code.
int RunDkward();

}  // namespace shell
