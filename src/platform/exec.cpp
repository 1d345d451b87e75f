// Program execution: the DOS search for a program name, the command
// interpreter for batch files and command lines, and the copy commands of the
// backup carried out here, without a shell.
#include "platform/exec.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/exitcode.h"
#include "platform/files.h"
#include "platform/hostio.h"
#include "platform/settings.h"

// Turns DOS-style requests into Linux processes. Program starts go through Search, which settles
// on one host file or a DOS error number, and then RunAndWait, which spawns the file with the
// environment from ChildEnvironment and blocks until it ends. Command lines take another path:
// ParseDriveCopy picks out copies to a drive, CopyToDrive performs them and reports through Say,
// and the rest goes to the interpreter. The numbers returned tell whether a start succeeded, not
// how the child ended. The output callback is shared state, and relative lookups depend on the
// process's current directory.
extern char** environ;

namespace plat {

namespace {

// The package's own programs: the DOS name the program uses and the Linux
// name of the executable beside the running program.
struct OwnProgram {
  // Search compares this exactly with an upper-cased and shortened name, so an entry must be in
  // capitals, with at most 8 characters here and 3 in ext.
  const char* base;
  const char* ext;
  const char* linuxName;
};
const OwnProgram kOwnPrograms[] = {
    {"DKMAKE", "EXE", "dkmake"},
};

// The DOS error numbers of a failed program start.
enum : std::uint16_t {
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,
  kBadFormat = 11,
  // Returned when CommandInterpreter comes back empty, before any start is tried.
  kNoInterpreter = 98,
};

void StdoutLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed at once so that the line comes out ahead of whatever a child later writes to the same
  // stream.
  std::fflush(stdout);
}

CommandOutput commandOutput = StdoutLine;

// A null callback falls back to standard output, so SetCommandOutput(nullptr) restores the default
// instead of silencing the messages.
void Say(const std::string& line) { (commandOutput != nullptr ? commandOutput : StdoutLine)(line); }

// The cast matters: toupper is undefined for negative values, which a plain char above 127 can be.
char UpperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string Upper(std::string s) {
  for (char& c : s) c = UpperChar(c);
  return s;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

bool IsDir(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// stat follows symbolic links, so a link to a regular file counts as a file; a missing or
// unreachable path is simply false.
bool IsFile(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string CurrentDir() {
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return ".";
  return buf;
}

// The entry of `dir` spelled like `name` without regard to case and of the
// wanted kind: the exact spelling when there is one, else the first in byte
// order, so that the choice never depends on the directory's order.
bool FindEntry(const std::string& dir, const std::string& name, bool wantDir, std::string& found) {
  // A miss leaves found empty, so callers that want to go on must put the requested name in its
  // place.
  found = MatchEntry(dir, name, wantDir ? &IsDir : &IsFile);
  return !found.empty();
}

// The host directory of a DOS directory ("C:\TOOLS", "\TOOLS", "TOOLS",
// "C:"). Each part is matched without regard to case; a part that is not
// there is kept as given, so the directory then does not exist. False when
// the drive has no directory.
bool DosDirToHost(const std::string& dosDir, std::string& host) {
  std::string rest = dosDir;
  int letter = -1;
  // The drive prefix is split off first: "C:\TOOLS" gives letter 2 and rest "\TOOLS", while "C:"
  // leaves rest empty.
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    letter = UpperChar(rest[0]) - 'A';
    rest = rest.substr(2);
  }
  const PlatformSettings& cfg = Config();
  const int current = CurrentDrive();
  std::string root;  // the drive's own directory: ".." stops there
  std::string at;
  if (!rest.empty() && rest[0] == '\\') {
    const int drive = letter >= 0 ? letter : current;
    if (drive < 0 || cfg.drives[drive].empty()) return false;
    root = at = cfg.drives[drive];
  } else if (letter < 0 || letter == current) {
    // A path without a leading backslash on the current drive starts at the process's directory,
    // but ".." is still held at the drive's own directory.
    at = CurrentDir();
    root = current >= 0 ? cfg.drives[current] : "/";
  } else {
    // For another drive no current directory is kept, so "D:TOOLS" and "D:\TOOLS" both start at
    // the directory set for D.
    if (cfg.drives[letter].empty()) return false;
    root = at = cfg.drives[letter];
  }
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t next = rest.find('\\', pos);
    if (next == std::string::npos) next = rest.size();
    const std::string part = rest.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." is resolved on the text by cutting the last part, and has no effect at the drive's
      // root, so "C:\..\TOOLS" is the same as "C:\TOOLS".
      if (at != root && at != "/") {
        const auto slash = at.rfind('/');
        at = slash == 0 ? "/" : at.substr(0, slash);
      }
      continue;
    }
    std::string found;
    at = Join(at, FindEntry(at, part, true, found) ? found : part);
  }
  host = at;
  return true;
}

// The outcome of a search: path is filled only when result is 0. The default of 2 stands for a
// file not found, so an early return needs no further setup.
struct Found {
  std::string path;
  bool batch = false;
  std::uint16_t result = 2;
};

// Strips the name, splits it into directory, base and extension, then tries the package's own
// programs, and last the directories in order. A name with a directory part is looked for in that
// directory alone.
Found Search(const std::string& rawName) {
  Found f;
  std::string name;
  // Blanks are dropped wherever they stand, so "MY PROG" is searched as MYPROG.
  for (char c : rawName)
    if (c != ' ') name += c;
  if (name.empty()) return f;

  // Directory and file part; a name with '/' is a Linux path whose
  // directory keeps its spelling.
  std::string dirPart, filePart;
  bool hasDir = false, linuxForm = false;
  if (const auto slash = name.rfind('/'); slash != std::string::npos) {
    hasDir = linuxForm = true;
    dirPart = slash == 0 ? "/" : name.substr(0, slash);
    filePart = name.substr(slash + 1);
  } else {
    name = Upper(name);
    auto cut = name.rfind('\\');
    // "C:PROG" has no backslash, so the colon serves as the cut and the directory part becomes
    // "C:".
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':') cut = 1;
    if (cut != std::string::npos) {
      hasDir = true;
      dirPart = name.substr(0, cut + 1);
      // The closing backslash goes from "C:\TOOLS\" but stays in "\" and "C:\", where it is what
      // makes the path start at the root.
      if (dirPart.size() > 1 && dirPart.back() == '\\' && dirPart[dirPart.size() - 2] != ':') dirPart.pop_back();
      filePart = name.substr(cut + 1);
    } else {
      filePart = name;
    }
  }
  filePart = Upper(filePart);
  std::string base = filePart, ext;
  if (const auto dot = filePart.rfind('.'); dot != std::string::npos) {
    base = filePart.substr(0, dot);
    ext = filePart.substr(dot + 1);
  }
  // Overlong parts are cut to the 8.3 form: "LONGPROGNAME.EXEC" is searched as LONGPROG.EXE. A
  // name such as ".EXE" has no base and ends as not found.
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  if (base.empty()) return f;

  if (!hasDir) {
    for (const OwnProgram& own : kOwnPrograms) {
      // DKMAKE and DKMAKE.EXE both match here, DKMAKE.COM does not. If the executable is not
      // beside the running program, the ordinary search goes on.
      if (base != own.base || (!ext.empty() && ext != own.ext)) continue;
      const std::string path = Join(ProgramDir(), own.linuxName);
      if (IsFile(path)) {
        f.path = path;
        f.result = 0;
        return f;
      }
    }
  }

  std::vector<std::string> dirs;
  if (hasDir) {
    std::string host;
    if (linuxForm) {
      host = dirPart;
    } else if (!DosDirToHost(dirPart, host)) {
      f.result = 3;
      return f;
    }
    dirs.push_back(host);
  } else {
    dirs.push_back(CurrentDir());
    if (const char* path = std::getenv("PATH"); path != nullptr) {
      std::string p = path;
      std::size_t pos = 0;
      // The <= lets a trailing colon yield one last empty entry. An empty entry means the current
      // directory, as is usual for PATH.
      while (pos <= p.size()) {
        std::size_t next = p.find(':', pos);
        if (next == std::string::npos) next = p.size();
        const std::string entry = p.substr(pos, next - pos);
        dirs.push_back(entry.empty() ? CurrentDir() : entry);
        pos = next + 1;
      }
    }
  }
  static const char* const kSearchExts[] = {"COM", "EXE", "BAT"};
  std::vector<std::string> exts;
  if (ext.empty())
    exts.assign(std::begin(kSearchExts), std::end(kSearchExts));
  else
    exts.push_back(ext);

  // Remembers only whether the last directory tried was missing. With PATH "/bin:/gone" a failed
  // search gives 3, with "/gone:/bin" it gives 2, provided /bin exists.
  bool lastMissing = false;
  for (const std::string& dir : dirs) {
    if (!IsDir(dir)) {
      lastMissing = true;
      continue;
    }
    lastMissing = false;
    // The directory outranks the extension: a BAT in an earlier directory wins over a COM in a
    // later one. Within one directory the order is COM, EXE, BAT.
    for (const std::string& e : exts) {
      std::string entry;
      if (FindEntry(dir, base + "." + e, false, entry)) {
        f.path = Join(dir, entry);
        f.batch = e == "BAT";
        f.result = 0;
        return f;
      }
    }
  }
  f.result = lastMissing ? 3 : 2;
  return f;
}


#if defined(__x86_64__)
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

// Tries the architecture's own directory before the general one. An empty result means the library
// is not installed, and ChildEnvironment then passes on the date in DKWARD_DATE alone.
std::string FaketimeLibrary() {
  static const char* const kPlaces[] = {
      "/usr/lib/" DK_MULTIARCH "/faketime/libfaketime.so.1",
      "/usr/lib/faketime/libfaketime.so.1",
  };
  for (const char* p : kPlaces)
    if (IsFile(p)) return p;
  return {};
}

// Replaces the first entry of that name or appends one. The "=" in the prefix keeps a name from
// matching a longer one that begins the same way.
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

// The pointer leads into the entry itself, so it is good only until env is changed.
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
    SetVar(env, "DKWARD_DATE", date);
    const std::string lib = FaketimeLibrary();
    if (!lib.empty()) {
      const char* before = GetVar(env, "LD_PRELOAD");
      // The joined value is built as a new string before SetVar overwrites the entry that before
      // points into. Libraries already preloaded are kept behind ours.
      SetVar(env, "LD_PRELOAD", before != nullptr && *before != '\0' ? lib + ":" + before : lib);
      // to_string supplies the minus sign itself, so only positive offsets need one added: 5 gives
      // "+5d" and -3 gives "-3d".
      SetVar(env, "FAKETIME", (offset > 0 ? "+" : "") + std::to_string(offset) + "d");
    }
  }
  return env;
}

// Maps the errno of a failed spawn to a DOS number; the cases listed take precedence over the
// general DosErrorFromErrno.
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

// Starts `file` (searched on PATH when it has no '/') with `args`, with the
// terminal's standard streams, and waits until it has ended. While it runs
// the keyboard's interrupt keys belong to the child, as with system().
std::uint16_t RunAndWait(const std::string& file, const std::vector<std::string>& args) {
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv, envp;
  // argv and envp hold bare pointers into args and env, so neither vector may change or go away
  // before the spawn returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  struct sigaction ignore{}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Ignored before the spawn, so that an interrupt key pressed early cannot end this program while
  // the child is starting.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so the child needs these set back to default. One
  // that was already ignored before this call is left that way for the child too.
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const bool search = file.find('/') == std::string::npos;
  // The spawn functions return the error number directly and do not report through errno.
  const int err = search ? posix_spawnp(&pid, file.c_str(), nullptr, &attr, argv.data(), envp.data())
                         : posix_spawn(&pid, file.c_str(), nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  std::uint16_t result = 0;
  if (err != 0) {
    result = StartError(err);
  } else {
    int status = 0;
    // A signal handled here can interrupt the wait, so it is retried; otherwise the child would be
    // left unreaped. The status is collected but does not affect the result.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

// --- The copy commands of the backup -------------------------------------

// DOS wildcards: '*' any run of characters, '?' one character; letters
// match without regard to case.
bool WildMatch(const char* pat, const char* name) {
  while (*pat != '\0') {
    if (*pat == '*') {
      while (*pat == '*') ++pat;
      if (*pat == '\0') return true;
      for (const char* n = name; *n != '\0'; ++n)
        if (WildMatch(pat, n)) return true;
      return false;
    }
    if (*name == '\0') return false;
    if (*pat != '?' && UpperChar(*pat) != UpperChar(*name)) return false;
    ++pat;
    ++name;
  }
  return *name == '\0';
}

// Recognises "copy PATTERN X:\" (or "X:"), the form the backup issues.
bool ParseDriveCopy(const std::string& line, std::string& pattern, int& drive) {
  // Exactly three words are accepted and the pattern may hold no path, so the source is the
  // current directory. "copy *.DAT A:" gives pattern "*.DAT" and drive 0; other forms are left to
  // the interpreter.
  const std::vector<std::string> w = SplitWords(line);
  if (w.size() != 3 || !SameNoCase(w[0], "copy")) return false;
  const std::string& dest = w[2];
  if (dest.size() < 2 || dest.size() > 3 || dest[1] != ':' || !std::isalpha(static_cast<unsigned char>(dest[0])))
    return false;
  if (dest.size() == 3 && dest[2] != '\\') return false;
  if (w[1].find_first_of("\\/:") != std::string::npos) return false;
  pattern = w[1];
  drive = UpperChar(dest[0]) - 'A';
  return true;
}

// Tells CopyToDrive which side failed, so it can name the right drive. Same carries no errno
// value.
enum class CopyFail { None, Read, Write, Same };

// Copies src to dest through a temporary file beside dest, so that a copy
// that fails half-way leaves the earlier dest as it was. Keeps the file's
// date, as DOS did.
CopyFail CopyOne(const std::string& src, const std::string& dest, int& err) {
  struct stat ss{}, ds{};
  if (stat(src.c_str(), &ss) != 0) {
    err = errno;
    return CopyFail::Read;
  }
  // Comparing device and inode also catches links and differently written paths to one file.
  if (stat(dest.c_str(), &ds) == 0 && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return CopyFail::Same;
  const int in = hostio::OpenRegular(src, O_RDONLY);
  if (in < 0) {
    err = errno;
    return CopyFail::Read;
  }
  const auto slash = dest.rfind('/');
  // The temporary file must share dest's directory, because rename cannot cross file systems.
  // Without a slash, npos + 1 wraps to 0 and the name falls in the current directory.
  std::string tmp = dest.substr(0, slash + 1) + ".dkcopy-XXXXXX";
  const int out = mkostemp(tmp.data(), O_CLOEXEC);
  if (out < 0) {
    err = errno;
    close(in);
    return CopyFail::Write;
  }
  CopyFail fail = CopyFail::None;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      fail = CopyFail::Read;
      break;
    }
    if (const int w = hostio::WriteWhole(out, buf, static_cast<std::size_t>(n)); w != 0) {
      err = w;
      fail = CopyFail::Write;
      break;
    }
  }
  close(in);
  if (fail == CopyFail::None) {
    // mkostemp creates the file for its owner alone, so the source's permissions are applied here.
    // The times come after the last write, which would otherwise change them again.
    fchmod(out, ss.st_mode & 0777);
    const timespec times[2] = {ss.st_atim, ss.st_mtim};
    futimens(out, times);
  }
  // close runs whatever happened before, but its error counts only if nothing failed earlier, so
  // err keeps the first cause. Some file systems report a failed write only at this point.
  if (close(out) != 0 && fail == CopyFail::None) {
    err = errno;
    fail = CopyFail::Write;
  }
  if (fail == CopyFail::None && rename(tmp.c_str(), dest.c_str()) != 0) {
    err = errno;
    fail = CopyFail::Write;
  }
  // Also reached when the rename failed, so no temporary file is left behind on the drive.
  if (fail != CopyFail::None) unlink(tmp.c_str());
  return fail;
}

void SayCount(int copied) {
  char line[48];
  std::snprintf(line, sizeof line, "%9d file(s) copied", copied);
  Say(line);
}

void CopyToDrive(const std::string& pattern, int drive) {
  const char letter = static_cast<char>('A' + drive);
  const std::string destDir = Config().drives[drive];
  if (destDir.empty() || !IsDir(destDir)) {
    Say(std::string("Not ready reading drive ") + letter);
    SayCount(0);
    return;
  }
  // The list is complete before the first copy, so files that the copying creates cannot enter it.
  // Sorting makes the order independent of the directory's.
  std::vector<std::string> names;
  if (DIR* d = opendir(".")) {
    while (dirent* e = readdir(d)) {
      const std::string entry = e->d_name;
      if (WildMatch(pattern.c_str(), entry.c_str()) && IsFile(entry)) names.push_back(entry);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    Say("File not found - " + pattern);
    SayCount(0);
    return;
  }
  const int here = CurrentDrive();
  const char hereLetter = here >= 0 ? static_cast<char>('A' + here) : 'C';
  int copied = 0;
  for (const std::string& name : names) {
    Say(name);
    std::string target;
    // An existing file spelled in another case is replaced under its own spelling, which avoids
    // two names that differ only in case.
    if (!FindEntry(destDir, name, false, target)) target = name;
    int err = 0;
    const CopyFail fail = CopyOne(name, Join(destDir, target), err);
    if (fail == CopyFail::None) {
      ++copied;
      continue;
    }
    if (fail == CopyFail::Same)
      Say("File cannot be copied onto itself");
    else if (fail == CopyFail::Read)
      Say(std::string("Read fault error reading drive ") + hereLetter);
    else if (err == EROFS || err == EACCES || err == EPERM)
      Say(std::string("Write protect error writing drive ") + letter);
    else if (err == ENOSPC || err == EDQUOT)
      Say("Insufficient disk space");
    else
      Say(std::string("Write fault error writing drive ") + letter);
    // The first failure ends the whole command; the count below covers the files finished before
    // it.
    break;
  }
  SayCount(copied);
}

}  // namespace

// Runs of blanks and tabs separate words and produce no empty ones. Quotes have no special
// meaning.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Hands back the previous callback so that the caller can put it back afterwards.
CommandOutput SetCommandOutput(CommandOutput out) {
  CommandOutput before = commandOutput;
  commandOutput = out;
  return before;
}

// Order is COMSPEC, SHELL, then /bin/sh; an empty variable counts as unset. The two variables are
// not checked here, so a bad value shows up as a start error in RunAndWait.
std::string CommandInterpreter() {
  if (const char* c = std::getenv("COMSPEC"); c != nullptr && *c != '\0') return c;
  if (const char* s = std::getenv("SHELL"); s != nullptr && *s != '\0') return s;
  if (access("/bin/sh", X_OK) == 0) return "/bin/sh";
  return {};
}

std::string FindProgram(const std::string& name, std::uint16_t& result) {
  Found f = Search(name);
  result = f.result;
  return f.path;
}

std::uint16_t RunProgram(const std::string& name, const std::string& tail) {
  const Found f = Search(name);
  if (f.result != 0) return f.result;
  std::vector<std::string> args;
  std::string file = f.path;
  if (f.batch) {
    file = CommandInterpreter();
    if (file.empty()) return kNoInterpreter;
    // A batch file becomes the interpreter's first argument, giving interpreter, batch path, then
    // the words of tail. For other programs the path itself is argument zero.
    args.push_back(file);
  }
  args.push_back(f.path);
  for (std::string& w : SplitWords(tail)) args.push_back(std::move(w));
  return RunAndWait(file, args);
}

std::uint16_t RunCommand(const std::string& line) {
  std::string pattern;
  int drive = 0;
  // Tried first, since a shell has no idea of DOS drives. A copy reports its outcome only through
  // the output lines, and the return value is 0 either way.
  if (ParseDriveCopy(line, pattern, drive)) {
    CopyToDrive(pattern, drive);
    return 0;
  }
  const std::string interp = CommandInterpreter();
  if (interp.empty()) return kNoInterpreter;
  return RunAndWait(interp, {interp, "-c", line});
}

std::uint16_t RunShell() {
  const std::string interp = CommandInterpreter();
  if (interp.empty()) return kNoInterpreter;
  return RunAndWait(interp, {interp});
}

}  // namespace plat
