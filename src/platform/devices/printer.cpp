// LPT1 on the host: the target named by the lpt1 setting.
//   command:CMD ARGS  each job on CMD's standard input (no shell), UTF-8
//   file:PATH         each job appended to the file, UTF-8
//   device:PATH       each job written raw to the device
#include "platform/devices/printer.h"

#include "platform/run/exec.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/host/faults.h"
#include "platform/host/hostio.h"
#include "platform/host/settings.h"

extern char** environ;

namespace plat {

namespace {

enum class Kind { Command, File, Device, Unknown };

struct Target {
  Kind kind = Kind::Unknown;
  std::string where;  // the command line or the path
};

Target ParseTarget(const std::string& setting) {
  Target t;
  static const struct {
    const char* prefix;
    Kind kind;
  } kKinds[] = {{"command:", Kind::Command}, {"file:", Kind::File}, {"device:", Kind::Device}};
  for (const auto& k : kKinds) {
    const std::size_t n = std::strlen(k.prefix);
    if (setting.compare(0, n, k.prefix) == 0 && setting.size() > n) {
      t.kind = k.kind;
      t.where = setting.substr(n);
    }
  }
  return t;
}


bool Executable(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a command name runs: itself when it has a '/', else the first
// executable of that name on PATH.
std::string Locate(const std::string& cmd) {
  if (cmd.find('/') != std::string::npos) return Executable(cmd) ? cmd : std::string();
  const char* path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t pos = 0;
  while (pos <= p.size()) {
    std::size_t next = p.find(':', pos);
    if (next == std::string::npos) next = p.size();
    // An empty entry is the current directory.
    std::string full = next > pos ? p.substr(pos, next - pos) : std::string(1, '.');
    full += '/';
    full += cmd;
    if (Executable(full)) return full;
    pos = next + 1;
  }
  return {};
}

bool HasDefaultLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Default ", 0) == 0 || line.rfind("Default\t", 0) == 0) return true;
  return false;
}

// "system default destination: NAME" from lpstat -d; waits at most two
// seconds for an answer.
bool LpstatHasDefault() {
  const std::string lpstat = Locate("lpstat");
  if (lpstat.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  char arg0[] = "lpstat", arg1[] = "-d";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = -1;
  const int err = posix_spawn(&pid, lpstat.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string out;
  if (err == 0) {
    pollfd pfd{fds[0], POLLIN, 0};
    while (out.size() < 4096 && poll(&pfd, 1, 2000) > 0) {
      char buf[512];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);  // harmless when it has ended; a hung one must not stay
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(fds[0]);
  return out.find("destination:") != std::string::npos && out.find("no system default") == std::string::npos;
}

// A print command knows where to print: for lp and lpr, a destination on
// the command line, in the environment, in an lpoptions file or as the
// system default; any other command is taken to know.
bool HasDestination(const std::vector<std::string>& words) {
  const std::string& cmd = words[0];
  const std::string base = cmd.substr(cmd.rfind('/') + 1);
  if (base != "lp" && base != "lpr") return true;
  for (std::size_t i = 1; i < words.size(); ++i)
    if (words[i].rfind("-d", 0) == 0 || words[i].rfind("-P", 0) == 0) return true;
  for (const char* var : {"LPDEST", "PRINTER"})
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return true;
  if (const char* home = std::getenv("HOME"); home != nullptr && HasDefaultLine(std::string(home) + "/.cups/lpoptions"))
    return true;
  if (HasDefaultLine("/etc/cups/lpoptions")) return true;
  return LpstatHasDefault();
}

bool FileCanAppend(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  // Not there yet: the first job creates it, so its directory must take it.
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

// The BIOS status of a parallel port device, from the port's status
// register when the device is one, else ready when it opens.
std::uint8_t DeviceStatus(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return kPrinterNotReady;
  std::uint8_t status = kPrinterReady;
  int raw = 0;
  if (ioctl(fd, LPGETSTATUS, &raw) == 0) status = PortStatusByte(raw);
  close(fd);
  return status;
}

// CP437 to UTF-8; control codes (line ends, form feed) pass unchanged.
std::string ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    out += c < 0x80 ? std::string(1, ch) : UnicodeToUtf8(Cp437ToUnicode(c));
  }
  return out;
}

bool WriteAll(int fd, const std::string& data) { return hostio::WriteWhole(fd, data.data(), data.size()) == 0; }

bool WritePath(const std::string& path, int flags, const std::string& data) {
  const int fd = open(path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return false;
  struct stat before{};
  const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  bool ok = WriteAll(fd, data);
  // A job to a file that fails part-way (a full disk) is taken back whole:
  // the file is cut back to its size before the job.
  if (!ok && regular) {
    const faults::Undoing undo;
    (void)hostio::Truncate(fd, before.st_size);
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

// Runs the command with the job on its standard input; delivered when the
// command took all of it and ended with status 0.
bool PipeToCommand(const std::vector<std::string>& words, const std::string& data) {
  const std::string file = Locate(words[0]);
  if (file.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, file.c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (err != 0) {
    close(fds[1]);
    return false;
  }
  // A command that stops reading early must not end this program.
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  const bool written = WriteAll(fds[1], data);
  close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// The register's ACK reads the other way round from the BIOS byte and its
// ERROR is active low; the BIOS reports "not busy", "ack" and "I/O error".
// BUSY is inverted in the port itself, so its bit already reads "not busy".
std::uint8_t PortStatusByte(int raw) { return static_cast<std::uint8_t>((raw ^ 0x48) & 0xF8); }

std::uint8_t PrinterStatus() {
  const Target t = ParseTarget(Config().lpt1);
  switch (t.kind) {
    case Kind::Command: {
      const std::vector<std::string> words = plat::SplitWords(t.where);
      if (words.empty() || Locate(words[0]).empty()) return kPrinterNotReady;
      return HasDestination(words) ? kPrinterReady : kPrinterNotReady;
    }
    case Kind::File: return FileCanAppend(t.where) ? kPrinterReady : kPrinterNotReady;
    case Kind::Device: return DeviceStatus(t.where);
    case Kind::Unknown: break;
  }
  return kPrinterNotReady;
}

bool PrintJob(const std::string& text) {
  const Target t = ParseTarget(Config().lpt1);
  switch (t.kind) {
    case Kind::Command: {
      const std::vector<std::string> words = plat::SplitWords(t.where);
      return !words.empty() && PipeToCommand(words, ToUtf8(text));
    }
    case Kind::File: return WritePath(t.where, O_APPEND | O_CREAT, ToUtf8(text));
    case Kind::Device: return WritePath(t.where, 0, text);
    case Kind::Unknown: break;
  }
  return false;
}

}  // namespace plat
