// The utilities' settings screen: the number lines of DKWARD.cfg changed in
// place, its text lines (the password among them) kept byte for byte.
#pragma once
#include <string>
#include <vector>

namespace companions {

// The lines of the settings file, split at CR LF; false when it cannot be
// read or has fewer than its 19 lines.
bool ReadConfigLines(std::vector<std::string>& lines);
// Writes the lines back whole (each ended by CR LF); 0 or a DOS error.
int WriteConfigLines(const std::vector<std::string>& lines);
// The screen until Esc; the file is written when a value was changed.
void EditSettings();

}  // namespace companions
