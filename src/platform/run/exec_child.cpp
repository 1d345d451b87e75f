// Starting a program and waiting for it: its environment, and where it runs
// (the text screen, or the terminal dkward was started from).
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/backend_impl.h"
#include "platform/core/clock.h"
#include "platform/core/exitcode.h"
#include "platform/core/surface.h"
#include "platform/run/exec.h"
#include "platform/run/exec_impl.h"
#include "platform/text/textscreen_impl.h"

extern char** environ;

namespace plat {

namespace {

using namespace exec;

// The DOS error numbers of a failed program start.
enum : std::uint16_t {
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,
  kBadFormat = 11,
};

#if defined(__x86_64__)
// The Debian-style library directory of the architecture this is built for, so FaketimeLibrary
// looks for a library the child's loader can use.
#define DK_MULTIARCH "x86_64-linux-gnu"
#elif defined(__aarch64__)
#define DK_MULTIARCH "aarch64-linux-gnu"
#elif defined(__i386__)
#define DK_MULTIARCH "i386-linux-gnu"
#elif defined(__arm__)
#define DK_MULTIARCH "arm-linux-gnueabihf"
#elif defined(__powerpc64__)
#define DK_MULTIARCH "powerpc64le-linux-gnu"
#elif defined(__riscv)
#define DK_MULTIARCH "riscv64-linux-gnu"
#elif defined(__s390x__)
#define DK_MULTIARCH "s390x-linux-gnu"
#else
#define DK_MULTIARCH "unknown"
#endif

// The first of the two places that holds the library, the architecture's own directory before the
// common one; empty when neither does.
std::string FaketimeLibrary() {
  static const char* const kPlaces[] = {
      "/usr/lib/" DK_MULTIARCH "/faketime/libfaketime.so.1",
      "/usr/lib/faketime/libfaketime.so.1",
  };
  for (const char* p : kPlaces)
    if (IsFile(p)) return p;
  return {};
}

// Replaces the first entry of that name, or appends one. The '=' belongs to the compared prefix,
// so setting "LD" leaves "LD_PRELOAD" alone.
void SetVar(std::vector<std::string>& env, const std::string& name, const std::string& value) {
  const std::string prefix = name + "=";
  for (std::string& e : env) {
    if (e.compare(0, prefix.size(), prefix) == 0) {
      e = prefix + value;
      return;
    }
  }
  env.push_back(prefix + value);
}

// The result points into the string held by `env`, so it is good only until that entry is changed;
// null when the name is not there.
const char* GetVar(const std::vector<std::string>& env, const std::string& name) {
  const std::string prefix = name + "=";
  for (const std::string& e : env)
    if (e.compare(0, prefix.size(), prefix) == 0) return e.c_str() + prefix.size();
  return nullptr;
}

// Our environment; with the date moved, the moved date for the child.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
  const long offset = DateOffsetDays();
  if (offset != 0) {
    const DosDate d = GetDate();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
    // Set even when no faketime library is found, so a child that reads this variable still learns
    // the moved date.
    SetVar(env, "DKWARD_DATE", date);
    const std::string lib = FaketimeLibrary();
    if (!lib.empty()) {
      const char* before = GetVar(env, "LD_PRELOAD");
      // An earlier preload stays in effect behind the library. The joined string is complete
      // before SetVar overwrites the entry that `before` points into.
      SetVar(env, "LD_PRELOAD", before != nullptr && *before != '\0' ? lib + ":" + before : lib);
      // to_string brings its own minus sign but no plus: 3 gives "+3d", -3 gives "-3d".
      SetVar(env, "FAKETIME", (offset > 0 ? "+" : "") + std::to_string(offset) + "d");
    }
  }
  return env;
}

// Turns the errno value of a failed spawn into a DOS error number; what has no case of its own
// here goes through the general table.
std::uint16_t StartError(int err) {
  switch (err) {
    case ENOMEM:
    case EAGAIN: return kNotEnoughMemory;
    case ENOEXEC:
    case ELIBBAD: return kBadFormat;
    case E2BIG: return kBadEnvironment;
    case ELOOP:
    case ENAMETOOLONG: return kErrPathNotFound;
    case ETXTBSY: return kErrAccessDenied;
    default: return static_cast<std::uint16_t>(DosErrorFromErrno(err));
  }
}

// With the terminal's standard streams: while the child runs the keyboard's
// interrupt keys belong to it, as with system().
std::uint16_t RunInherited(const std::string& file, const std::vector<std::string>& args,
                           std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  // The pointers borrow from `args` and `env`, so neither may change before the spawn call
  // returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  struct sigaction ignore{}, oldInt{}, oldQuit{};
  // Ignored before the spawn, so that no moment is left in which Ctrl+C ends this program while
  // the child runs.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so the child would inherit the setting made
  // above. It is put back to the default, except where it was already ignored before this call.
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const bool search = file.find('/') == std::string::npos;
  const int err = search ? posix_spawnp(&pid, file.c_str(), nullptr, &attr, argv.data(), envp.data())
                         : posix_spawn(&pid, file.c_str(), nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  std::uint16_t result = 0;
  if (err != 0) {
    result = StartError(err);
  } else {
    int status = 0;
    // A signal handled here may interrupt the wait, which then goes on. The status is not looked
    // at: the result stays 0 whatever exit code the child ended with.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Restored on both ways out, a failed start included.
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace

namespace exec {

bool inheritedOnly = false;

std::uint16_t RunAndWait(const std::string& file, const std::vector<std::string>& args) {
  std::vector<std::string> env = ChildEnvironment();
  Backend& backend = ActiveBackend();
  // The order matters: TextScreenBegin is asked only when the first two tests fail, and once it
  // returns true TextScreenEnd has to follow.
  if (inheritedOnly || screen.graphicsOn || !backend.TextScreenBegin()) return RunInherited(file, args, env);
  // A program on the organizer's text screen knows it was started from there.
  SetVar(env, kOrganizerVariable, "1");
  const int err = text::RunOnTextScreen(file, args, env);
  // Ends the text screen before the error is looked at, so a failed start gives it back too.
  backend.TextScreenEnd();
  return err == 0 ? 0 : StartError(err);
}

}  // namespace exec
}  // namespace plat
