// Program execution: the DOS search for a program name and the command
// interpreter for batch files and command lines.
#include "platform/run/exec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "platform/run/exec_impl.h"

namespace plat {

namespace exec {

char UpperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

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
  found = MatchEntry(dir, name, wantDir ? &IsDir : &IsFile);
  return !found.empty();
}

}  // namespace exec

namespace {

using namespace exec;

// The package's own programs: the DOS name the program uses and the Linux
// name of the executable beside the running program. Beside the program
// either name is taken in any letter case: the build tree has "dkmake", an
// installed copy "DKMAKE.EXE".
struct OwnProgram {
  const char* base;
  const char* ext;
  const char* linuxName;
};
const OwnProgram kOwnPrograms[] = {
    {"DKMAKE", "EXE", "dkmake"},
};

constexpr std::uint16_t kNoInterpreter = 98;

std::string Upper(std::string s) {
  for (char& c : s) c = UpperChar(c);
  return s;
}

// The host directory of a DOS directory ("C:\TOOLS", "\TOOLS", "TOOLS",
// "C:"). Each part is matched without regard to case; a part that is not
// there is kept as given, so the directory then does not exist. False when
// the drive has no directory.
bool DosDirToHost(const std::string& dosDir, std::string& host) {
  std::string rest = dosDir;
  int letter = -1;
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
    at = CurrentDir();
    root = current >= 0 ? cfg.drives[current] : "/";
  } else {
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

struct Found {
  std::string path;
  bool batch = false;
  std::uint16_t result = 2;
};

Found Search(const std::string& rawName) {
  Found f;
  std::string name;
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
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':') cut = 1;
    if (cut != std::string::npos) {
      hasDir = true;
      dirPart = name.substr(0, cut + 1);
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
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  if (base.empty()) return f;

  if (!hasDir) {
    for (const OwnProgram& own : kOwnPrograms) {
      if (base != own.base || (!ext.empty() && ext != own.ext)) continue;
      for (const std::string& spelling : {std::string(own.linuxName), std::string(own.base) + "." + own.ext}) {
        std::string entry;
        if (FindEntry(ProgramDir(), spelling, false, entry)) {
          f.path = Join(ProgramDir(), entry);
          f.result = 0;
          return f;
        }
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

  bool lastMissing = false;
  for (const std::string& dir : dirs) {
    if (!IsDir(dir)) {
      lastMissing = true;
      continue;
    }
    lastMissing = false;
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

}  // namespace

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
    args.push_back(file);
  }
  args.push_back(f.path);
  for (std::string& w : SplitWords(tail)) args.push_back(std::move(w));
  return RunAndWait(file, args);
}

std::uint16_t RunCommand(const std::string& line) {
  if (RunDriveCopy(line)) return 0;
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
