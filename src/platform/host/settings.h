// The platform layer's own settings (window, drives, LPT1, COM ports, alarms), kept in
// $XDG_CONFIG_HOME/deskward/platform.conf with DKWARD_* environment overrides.
#pragma once
#include <string>

namespace plat {

struct PlatformSettings {
  std::string aspect = "4:3";  // "4:3" or "square"
  int scale = 0;               // 0: as large as fits
  std::string renderer = "software";  // or "accelerated" (the desktop's OpenGL)
  std::string screenshot = "shown";   // F12's picture as the window shows it, or "raw" (640x350)
  std::string lpt1 = "command:lp";  // command:CMD, file:PATH or device:PATH
  std::string com[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  std::string drives[26];      // host directory of each drive letter, empty: not ready
  bool backupDefault = false;  // drive A is the default "backup" directory, made at the first copy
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
// and drive A its "backup" directory (the backup's floppy), unless the file
// or DKWARD_DRIVE_C / DKWARD_DRIVE_A say otherwise; other drives start unset.
const PlatformSettings& Config();
// The installer's defaults: drive A is the directory of that moment (the
// package) and C the home directory; D and the rest are not ready. The
// settings are read again when next needed; false goes back to the
// organizer's defaults.
void UseInstallerDrives(bool on);
// Applies the lines of a settings file's text to `s`; a line not understood
// is passed over, with a message naming `source` on standard error unless
// `source` is null.
void ApplySettingsText(PlatformSettings& s, const std::string& text, const char* source);

// Forget the loaded settings (tests change the environment between cases).
void ReloadConfig();

// The settings file in force: DKWARD_PLATFORM_CONF, else
// $XDG_CONFIG_HOME/deskward/platform.conf, else ~/.config/deskward/platform.conf.
std::string PlatformConfPath();
// Sets one key of the settings file: its line is rewritten where it stands
// (the first one, later ones of that key are dropped) or added at the end,
// every other line kept; the file and its directory are made when missing.
// The file is replaced whole. 0 when done, else the DOS error number (the
// file is then unchanged). The settings are read again when next needed.
int SetPlatformSetting(const std::string& key, const std::string& value);
// The current drive (0 = A): the letter whose directory holds the current
// directory, the deepest one when several do; -1 when none does.
int CurrentDrive();

}  // namespace plat
