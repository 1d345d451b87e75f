// The program switch: leave graphics, run a program, come back.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

// Graphics off, the program run and waited for, the configuration read again
// (the program may have changed it), the pattern refreshed and graphics on.
// The caller redraws its own screen. Returns RunProgram's result; a program
// that cannot start leaves no message.
std::uint16_t SwitchToProgram(const std::string& name, const std::string& tail);

// The same switch around any other run made with graphics off (the memory
// report, the DOS prompt): `run` is called between graphics off and the
// configuration read.
void SwitchAround(void (*run)());

}  // namespace ui
