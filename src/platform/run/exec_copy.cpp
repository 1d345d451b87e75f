// The copy commands that the backup issues ("copy PATTERN X:\\"), carried out
// here with DOS-style messages; no text ever reaches a shell.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/faults.h"
#include "platform/host/hostio.h"
#include "platform/host/settings.h"
#include "platform/run/exec.h"
#include "platform/run/exec_impl.h"

namespace plat {

namespace {

using namespace exec;

void StdoutLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

CommandOutput commandOutput = StdoutLine;

void Say(const std::string& line) { (commandOutput != nullptr ? commandOutput : StdoutLine)(line); }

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
  if (stat(dest.c_str(), &ds) == 0 && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return CopyFail::Same;
  const int in = hostio::OpenRegular(src, O_RDONLY);
  if (in < 0) {
    err = errno;
    return CopyFail::Read;
  }
  const auto slash = dest.rfind('/');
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
    fchmod(out, ss.st_mode & 0777);
    const timespec times[2] = {ss.st_atim, ss.st_mtim};
    futimens(out, times);
    // On the disk before it takes the name: a power cut never leaves the
    // name on an empty or partial copy.
    if (const int w = hostio::SyncData(out); w != 0) {
      err = w;
      fail = CopyFail::Write;
    }
  }
  if (close(out) != 0 && fail == CopyFail::None) {
    err = errno;
    fail = CopyFail::Write;
  }
  if (fail == CopyFail::None && rename(tmp.c_str(), dest.c_str()) != 0) {
    err = errno;
    fail = CopyFail::Write;
  }
  if (fail != CopyFail::None) {
    unlink(tmp.c_str());
    return fail;
  }
  // The new name is in place; its flush can no longer leave the old copy.
  const faults::Undoing done;
  (void)hostio::SyncDirectory(dest.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".");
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
  // The default backup directory is made by the first backup.
  if (drive == 0 && Config().backupDefault && !IsDir(destDir)) mkdir(destDir.c_str(), 0700);
  if (destDir.empty() || !IsDir(destDir)) {
    Say(std::string("Not ready reading drive ") + letter);
    SayCount(0);
    return;
  }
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
    break;
  }
  SayCount(copied);
}

}  // namespace

CommandOutput SetCommandOutput(CommandOutput out) {
  CommandOutput before = commandOutput;
  commandOutput = out;
  return before;
}

namespace exec {

bool RunDriveCopy(const std::string& line) {
  std::string pattern;
  int drive = 0;
  if (!ParseDriveCopy(line, pattern, drive)) return false;
  CopyToDrive(pattern, drive);
  return true;
}

}  // namespace exec
}  // namespace plat
