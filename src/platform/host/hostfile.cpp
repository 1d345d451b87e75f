#include "platform/host/hostfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/exitcode.h"
#include "platform/host/faults.h"
#include "platform/host/files.h"
#include "platform/host/hostio.h"

namespace plat {

std::string FindEntryAnyCase(const std::string& name) { return MatchEntry(".", name); }

namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string CannotCreateHere() {
  if (access(".", W_OK | X_OK) == 0) return {};
  return std::strerror(errno);
}

int CreateNewFile(const std::string& name, const std::string& bytes) {
  // The bytes go into a temporary beside the name, which takes the name only
  // when it is whole: a crash leaves the file whole or absent, never a part
  // that a later start would take for the file.
  std::string temp = DirectoryOf(name) + "/.dkward-new-XXXXXX";
  int err = faults::NextWriteFault();
  const int fd = err == 0 ? ::mkostemp(temp.data(), O_CLOEXEC) : -1;
  if (fd < 0) return hostio::DosWriteError(err != 0 ? err : errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) err = errno;
  if (err == 0) err = hostio::WriteWhole(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0 && err == 0) err = errno;
  // A hard link never replaces an entry, nor follows a link of that name.
  if (err == 0 && ::link(temp.c_str(), name.c_str()) != 0) err = errno;
  ::unlink(temp.c_str());
  if (err == EEXIST) return kCreateExists;
  return err == 0 ? 0 : hostio::DosWriteError(err);
}

int ReplaceFile(const std::string& path, const std::string& bytes, int mode) {
  // Through a symbolic link the file it names is the one replaced.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(old.st_mode)) return kErrAccessDenied;
  const mode_t bits = mode >= 0 ? static_cast<mode_t>(mode) : (old.st_mode & 07777);
  std::string temp = DirectoryOf(target) + "/.dkward-new-XXXXXX";
  int err = faults::NextWriteFault();
  // mkstemp makes the file exclusively, owner-only, so no one else can see
  // it before its bits are set.
  const int fd = err == 0 ? ::mkostemp(temp.data(), O_CLOEXEC) : -1;
  if (fd < 0) return hostio::DosWriteError(err != 0 ? err : errno);
  if (::fchmod(fd, bits) != 0) err = errno;
  if (err == 0) err = hostio::WriteWhole(fd, bytes.data(), bytes.size());
  if (err == 0) err = faults::NextWriteFault();
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) err = faults::NextWriteFault();
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return hostio::DosWriteError(err);
  }
  SyncDirectory(DirectoryOf(target));
  return 0;
}

void WipeString(std::string& text) {
  text.resize(text.capacity());
  ::explicit_bzero(text.data(), text.size());
  text.clear();
}

namespace {

struct termios savedTerminal;
volatile sig_atomic_t terminalChanged = 0;

void RestoreTerminalAndRaise(int sig) {
  if (terminalChanged) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

int ReadSecretLine(const char* prompt, std::string& out, std::size_t limit) {
  WipeString(out);
  out.reserve(limit + 2);  // no reallocation leaves a copy behind
  std::fputs(prompt, stderr);
  std::fflush(stderr);

  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  struct sigaction before[3];
  const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
  if (terminal && ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
    struct sigaction act{};
    act.sa_handler = RestoreTerminalAndRaise;
    ::sigemptyset(&act.sa_mask);
    for (int i = 0; i < 3; ++i) ::sigaction(signals[i], &act, &before[i]);
    struct termios quiet = savedTerminal;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;
    terminalChanged = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }

  int result = kSecretNoInput;
  bool tooLong = false;
  for (;;) {
    char c;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!out.empty() || tooLong) result = kSecretRead;  // a last line without line end
      break;
    }
    if (c == '\n') {
      result = kSecretRead;
      break;
    }
    if (out.size() < limit + 1) out.push_back(c);  // one more for a CR before the LF
    else tooLong = true;
    c = 0;
  }
  if (result == kSecretRead && !out.empty() && out.back() == '\r') {
    out.back() = 0;
    out.pop_back();
  }
  if (result == kSecretRead && (tooLong || out.size() > limit)) {
    WipeString(out);
    result = kSecretTooLong;
  }
  if (result == kSecretNoInput) WipeString(out);

  if (terminalChanged) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    terminalChanged = 0;
    for (int i = 0; i < 3; ++i) ::sigaction(signals[i], &before[i], nullptr);
  }
  return result;
}

}  // namespace plat
