// Placeholder until the configuration reader lands.
#include "shell/settings.h"

namespace shell {
SettingsRecord Settings{};
std::uint8_t activePattern = 0;
void LoadSettings() {}
void RefreshActivePattern() { activePattern = static_cast<std::uint8_t>(Settings.backPattern & 0xFF); }
}  // namespace shell
