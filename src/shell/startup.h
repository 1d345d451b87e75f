// Start-up sequence, the start-up alerts and the main loop.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

extern std::string todayKey;
extern std::uint8_t paletteStep;

void ReminderAlert();
void AppointmentAlert();
void NoteAlert();
void MainLoop();
// The whole program: start-up, alerts, main loop. Returns the exit code.
int RunDkward();

}  // namespace shell
