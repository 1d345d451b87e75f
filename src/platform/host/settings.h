// The platform layer's own settings (window, drives, LPT1, COM ports, alarms), kept in
// $XDG_CONFIG_HOME/deskward/platform.conf with DKWARD_* environment overrides.
#pragma once
#include <string>

namespace plat {

struct PlatformSettings {
  std::string aspect = "4:3";  // "4:3" or "square"
  int scale = 0;               // 0: as large as fits
  std::string renderer = "software";  // or "accelerated" (the desktop's OpenGL)
  std::string lpt1 = "command:lp";  // command:CMD, file:PATH or device:PATH
  std::string com[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  std::string drives[26];      // host directory of each drive letter, empty: not ready
  // dkward --alarms: minutes before a planner hour that it is announced
  // (0-1440), the time of day from which the day's reminders are (minutes
  // after midnight, written HH:MM), and whether the day's note comes with them.
  int alarmLead = 10;
  int alarmReminders = 9 * 60;
  bool alarmNote = false;
  // The sync with item directories: the calendar's .ics files and the phone
  // book's .vcf files (absolute paths, empty: not synced), a command run
  // before the sync around the window, and when that happens.
  std::string syncCalendar, syncContacts, syncCommand;
  bool syncAtStart = false, syncAtExit = false;
};

// Loaded once on first use. Drive C is the current directory of that moment
// unless the file or DKWARD_DRIVE_C says otherwise; other drives start unset.
const PlatformSettings& Config();
// The installer's defaults: drive A is the directory of that moment (the
// package) and C the home directory; D and the rest are not ready. The
// settings are read again when next needed; false goes back to the
// organizer's defaults.
void UseInstallerDrives(bool on);
// Forget the loaded settings (tests change the environment between cases).
void ReloadConfig();

// The settings file in force: DKWARD_PLATFORM_CONF, else
// $XDG_CONFIG_HOME/deskward/platform.conf, else ~/.config/deskward/platform.conf.
std::string PlatformConfPath();
// The current drive (0 = A): the letter whose directory holds the current
// directory, the deepest one when several do; -1 when none does.
int CurrentDrive();

}  // namespace plat
