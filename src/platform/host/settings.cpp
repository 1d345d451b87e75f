// The platform settings file: `key = value` lines, '#' comments, read once.
// Every key may be overridden from the environment (DKWARD_LPT1, DKWARD_DRIVE_A ...).
#include "platform/host/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <string>

#include "platform/host/hostio.h"

namespace plat {

namespace {

std::unique_ptr<PlatformSettings> loaded;
bool installerDrives = false;

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

std::string CurrentDir() {
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return "/";
  return buf;
}

// "~/x" is the home directory's x; a relative directory is taken from the
// current directory at load time, so later directory changes do not move it.
std::string HostDir(const std::string& value) {
  std::string v = value;
  if (v == "~" || v.rfind("~/", 0) == 0) {
    const char* home = Env("HOME");
    v = std::string(home != nullptr ? home : "") + v.substr(1);
  }
  if (!v.empty() && v[0] != '/') v = CurrentDir() + "/" + v;
  while (v.size() > 1 && v.back() == '/') v.pop_back();
  char real[PATH_MAX];
  if (realpath(v.c_str(), real) != nullptr) return real;  // as getcwd spells it
  return v;
}

// A number of at most `digits` decimal digits, up to `max`.
bool ParseBounded(const std::string& v, std::size_t digits, int max, int& out) {
  if (v.empty() || v.size() > digits) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > max) return false;
  out = n;
  return true;
}

bool ParseScale(const std::string& v, int& out) { return ParseBounded(v, 2, 16, out); }

// Minutes after midnight of a time written H:MM or HH:MM (00:00-23:59).
bool ParseClock(const std::string& v, int& out) {
  const std::size_t colon = v.find(':');
  if (colon != 1 && colon != 2) return false;
  if (v.size() != colon + 3) return false;
  int hour = 0;
  int minute = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i == colon) continue;
    if (v[i] < '0' || v[i] > '9') return false;
    int& part = i < colon ? hour : minute;
    part = part * 10 + (v[i] - '0');
  }
  if (hour > 23 || minute > 59) return false;
  out = hour * 60 + minute;
  return true;
}

bool ParseMinutes(const std::string& v, int& out) { return ParseBounded(v, 4, 24 * 60, out); }

bool ParseYesNo(const std::string& v, bool& out) {
  const std::string w = Lower(v);
  if (w == "yes" || w == "no") {
    out = w == "yes";
    return true;
  }
  return false;
}

// "start", "exit", both ("start, exit") or "never".
bool ParseSyncAt(PlatformSettings& s, const std::string& value) {
  bool start = false, exit = false;
  std::stringstream list(Lower(value));
  std::string word;
  while (std::getline(list, word, ',')) {
    word = Trim(word);
    if (word == "start") {
      start = true;
    } else if (word == "exit") {
      exit = true;
    } else if (word != "never" && !word.empty()) {
      return false;
    }
  }
  s.syncAtStart = start;
  s.syncAtExit = exit;
  return true;
}

// Applies one setting; false when the key is unknown or the value unusable
// (the default stays).
bool Apply(PlatformSettings& s, const std::string& rawKey, const std::string& value) {
  const std::string key = Lower(rawKey);
  if (key == "aspect") {
    const std::string v = Lower(value);
    if (v != "4:3" && v != "square") return false;
    s.aspect = v;
    return true;
  }
  if (key == "scale") return ParseScale(value, s.scale);
  if (key == "renderer") {
    const std::string v = Lower(value);
    if (v != "software" && v != "accelerated") return false;
    s.renderer = v;
    return true;
  }
  if (key == "screenshot") {
    const std::string v = Lower(value);
    if (v != "shown" && v != "raw") return false;
    s.screenshot = v;
    return true;
  }
  if (key == "alarm.lead") return ParseMinutes(value, s.alarmLead);
  if (key == "alarm.reminders") return ParseClock(value, s.alarmReminders);
  if (key == "alarm.note") return ParseYesNo(value, s.alarmNote);
  if (key == "lpt1") {
    s.lpt1 = value;
    return true;
  }
  if (key.size() == 4 && key.rfind("com", 0) == 0 && key[3] >= '1' && key[3] <= '4') {
    s.com[key[3] - '1'] = value;
    return true;
  }
  if (key.size() == 7 && key.rfind("drive.", 0) == 0 && key[6] >= 'a' && key[6] <= 'z') {
    s.drives[key[6] - 'a'] = value.empty() ? std::string() : HostDir(value);
    return true;
  }
  if (key == "sync.calendar" || key == "sync.contacts") {
    (key == "sync.calendar" ? s.syncCalendar : s.syncContacts) = value.empty() ? std::string() : HostDir(value);
    return true;
  }
  if (key == "sync.command") {
    s.syncCommand = value;
    return true;
  }
  if (key == "sync.at") return ParseSyncAt(s, value);
  return false;
}

// The file's text, at most kMaxConfBytes of it; false when it cannot be
// opened as a regular file (a FIFO of the name does not stop the start).
constexpr std::size_t kMaxConfBytes = 1 << 20;
bool ReadText(const std::string& path, std::string& text) {
  const int fd = hostio::OpenRegular(path, O_RDONLY);
  if (fd < 0) return false;
  char chunk[4096];
  ssize_t n;
  while (text.size() < kMaxConfBytes && ((n = read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  return true;
}

void ReadFile(PlatformSettings& s, const std::string& path) {
  std::string text;
  if (!ReadText(path, text)) return;  // no file: the defaults
  ApplySettingsText(s, text, path.c_str());
}

}  // namespace

void ApplySettingsText(PlatformSettings& s, const std::string& text, const char* source) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto eq = t.find('=');
    bool ok = false;
    if (eq != std::string::npos) ok = Apply(s, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
    if (!ok && source != nullptr) std::fprintf(stderr, "%s:%d: ignored: %s\n", source, number, t.c_str());
  }
}

namespace {

void ApplyEnvironment(PlatformSettings& s) {
  if (const char* v = Env("DKWARD_ASPECT")) Apply(s, "aspect", v);
  if (const char* v = Env("DKWARD_SCALE")) Apply(s, "scale", v);
  if (const char* v = Env("DKWARD_RENDERER")) Apply(s, "renderer", v);
  if (const char* v = Env("DKWARD_SCREENSHOT")) Apply(s, "screenshot", v);
  if (const char* v = Env("DKWARD_LPT1")) s.lpt1 = v;
  if (const char* v = Env("DKWARD_ALARM_LEAD")) Apply(s, "alarm.lead", v);
  if (const char* v = Env("DKWARD_ALARM_REMINDERS")) Apply(s, "alarm.reminders", v);
  if (const char* v = Env("DKWARD_ALARM_NOTE")) Apply(s, "alarm.note", v);
  for (const char* key : {"sync.calendar", "sync.contacts", "sync.command", "sync.at"}) {
    std::string name = "DKWARD_" + std::string(key);
    for (char& c : name) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(name.c_str())) Apply(s, key, v);
  }
  for (int i = 0; i < 4; ++i) {
    const std::string name = "DKWARD_COM" + std::to_string(i + 1);
    if (const char* v = Env(name.c_str())) s.com[i] = v;
  }
  // A drive variable that is set but empty takes the drive away.
  for (int i = 0; i < 26; ++i) {
    const std::string name = std::string("DKWARD_DRIVE_") + static_cast<char>('A' + i);
    if (const char* v = std::getenv(name.c_str())) s.drives[i] = *v == '\0' ? std::string() : HostDir(v);
  }
}

}  // namespace

std::string PlatformConfPath() {
  if (const char* p = Env("DKWARD_PLATFORM_CONF")) return p;
  if (const char* x = Env("XDG_CONFIG_HOME")) return std::string(x) + "/deskward/platform.conf";
  if (const char* h = Env("HOME")) return std::string(h) + "/.config/deskward/platform.conf";
  return {};
}

const PlatformSettings& Config() {
  if (!loaded) {
    auto s = std::make_unique<PlatformSettings>();
    if (installerDrives) {
      if (const char* home = Env("HOME")) s->drives[2] = HostDir(home);
    } else {
      s->drives[2] = CurrentDir();
      // The backup's floppy: a directory beside the data files.
      s->drives[0] = CurrentDir() + "/backup";
    }
    const std::string backup = s->drives[0];
    const std::string path = PlatformConfPath();
    if (!path.empty()) ReadFile(*s, path);
    ApplyEnvironment(*s);
    // The installer's drive A is always the directory it was started in (the
    // package); a drive.A set for the backup does not move it.
    if (installerDrives) s->drives[0] = CurrentDir();
    s->backupDefault = !installerDrives && s->drives[0] == backup;
    loaded = std::move(s);
  }
  return *loaded;
}

void UseInstallerDrives(bool on) {
  installerDrives = on;
  loaded.reset();
}

void ReloadConfig() { loaded.reset(); }

int CurrentDrive() {
  const std::string cwd = CurrentDir();
  const PlatformSettings& s = Config();
  int best = -1;
  std::size_t bestLen = 0;
  for (int i = 0; i < 26; ++i) {
    const std::string& d = s.drives[i];
    if (d.empty()) continue;
    const bool holds = d == "/" || cwd == d || (cwd.size() > d.size() && cwd.compare(0, d.size(), d) == 0 && cwd[d.size()] == '/');
    if (holds && (best < 0 || d.size() > bestLen)) {
      best = i;
      bestLen = d.size();
    }
  }
  return best;
}

}  // namespace plat
