// DKWARD.cfg: 19 lines, one value each, read into Settings.
#pragma once
#include <cstdio>
#include <cstdint>
#include <string>

namespace state {

struct SettingsRecord {
  std::uint8_t serialPort;
  std::uint8_t dialMode;
  std::string password;     // stored form, at most 255 characters
  std::string spareText1;   // at most 80
  std::uint8_t spareNumber;
  std::string spareText2;   // at most 80
  std::uint16_t backPattern;
  std::uint8_t backColour;
  std::uint8_t backPen;
  std::uint8_t panelFill;
  std::uint8_t panelText;
  std::uint8_t titleColour;
  std::uint8_t barColour;
  std::uint16_t mouseOff;
  std::uint8_t alertMode;
  std::uint8_t phoneKind;
  std::int16_t firstHour;
  std::uint8_t printerOption;
  std::uint8_t paletteTwo;
};

extern SettingsRecord Settings;
// Low 8 bits of backPattern: the pattern the screens fill the work area with.
extern std::uint8_t activePattern;

constexpr const char* kConfigFile = "DKWARD.cfg";

void LoadSettings();
// Reads a configuration from an open stream into Settings, as LoadSettings
// does from the file.
void ReadSettings(std::FILE* f);
// Sets activePattern from Settings.backPattern.
void RefreshActivePattern();

}  // namespace state
