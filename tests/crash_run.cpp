#include "crash_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace dktest::crash {

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// The system calls that change a file or a directory; a kill before one of
// them sees every change made before it.
constexpr const char* kChangingCalls =
    "write,pwrite64,writev,pwritev,pwritev2,ftruncate,truncate,rename,renameat,renameat2,"
    "unlink,unlinkat,link,linkat,fsync,fdatasync,fchmod,chmod,fchmodat";

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

const std::string* Find(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

void CheckRecords(const std::string& name, std::size_t size, const std::string* before, const std::string* after,
                  const std::string& killed, std::vector<std::string>& faults) {
  const std::string& a = after != nullptr ? *after : *before;
  const std::string& b = before != nullptr ? *before : *after;
  if (killed.size() % size != 0) {
    faults.push_back(name + ": " + std::to_string(killed.size()) + " bytes, not a whole number of records");
    return;
  }
  if (before == nullptr || after == nullptr) {
    // Made or removed by the run: there whole or not at all.
    if (killed != a) faults.push_back(name + ": made in part (" + std::to_string(killed.size()) + " bytes)");
    return;
  }
  const std::size_t low = std::min(b.size(), a.size()), high = std::max(b.size(), a.size());
  if (killed.size() < low || killed.size() > high)
    faults.push_back(name + ": " + std::to_string(killed.size() / size) + " records, neither as many as before nor after");
  for (std::size_t at = 0; at + size <= killed.size(); at += size) {
    const std::string rec = killed.substr(at, size);
    const bool old = at + size <= b.size() && b.compare(at, size, rec) == 0;
    const bool now = at + size <= a.size() && a.compare(at, size, rec) == 0;
    if (!old && !now) faults.push_back(name + ": record " + std::to_string(at / size) + " is neither its old nor its new bytes");
  }
}

}  // namespace

std::size_t RecordSize(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  static const std::map<std::string, std::size_t> kSizes = {
      {"hnote.dat", 1582},   {"happoint.dat", 1582}, {"hremind.dat", 1582}, {"hphnote.dat", 1582},
      {"hfacts.dat", 1582},  {"info.inf", 1582},     {"journal.inf", 1582}, {"todo.lst", 1582},
      {"hdaily.dat", 1458},  {"hbphone.dat", 1196},
  };
  const auto it = kSizes.find(Lower(name));
  return it == kSizes.end() ? 0 : it->second;
}

Files Snapshot(const std::string& dir) {
  Files files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink(ec)) continue;
    if (e.is_regular_file(ec)) files[name] = ReadFile(e.path());
    if (e.is_directory(ec))
      for (const auto& f : fs::directory_iterator(e.path(), ec))
        if (f.is_regular_file(ec) && !f.is_symlink(ec)) files[name + "/" + f.path().filename().string()] = ReadFile(f.path());
  }
  return files;
}

bool IsTemporary(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return name[slash == std::string::npos ? 0 : slash + 1] == '.';
}

void Restore(const std::string& dir, const Files& files) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    fs::create_directories((fs::path(dir) / name).parent_path());
    WriteFile(fs::path(dir) / name, bytes);
  }
}

bool CanTrace() {
  static const int ok = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0 ? 1 : 0;
  return ok == 1;
}

Outcome Start(const Launch& run) {
  Outcome out;
  const std::string work = fs::temp_directory_path() / ("dkcrash-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string scriptPath = work + "/keys.txt", inputPath = work + "/stdin.txt", errPath = work + "/stderr.txt";
  WriteFile(scriptPath, run.script);
  WriteFile(inputPath, run.input);

  std::vector<std::string> args;
  const std::string calls = kChangingCalls;
  if (!run.traceTo.empty()) args = {"strace", "-qq", "-o", run.traceTo, "-e", "trace=" + calls, "--"};
  if (!run.killCall.empty())
    args = {"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + run.killCall, "-e",
            "inject=" + run.killCall + ":signal=KILL:when=" + std::to_string(run.killOccurrence), "--"};
  if (!run.failCall.empty())
    args = {"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + run.failCall, "-e",
            "inject=" + run.failCall + ":error=" + run.failError + ":when=" + std::to_string(run.failOccurrence), "--"};
  if (run.asNobody) args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  args.push_back(run.program[0] == '/' ? run.program : std::string(DK_BUILD_DIR) + "/" + run.program);
  args.insert(args.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(run.dir.c_str()) != 0) _exit(120);
    const int in = open(inputPath.c_str(), O_RDONLY), nul = open("/dev/null", O_WRONLY),
              err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(nul, 1);
    dup2(err, 2);
    if (!run.script.empty()) setenv("DKWARD_KEY_SCRIPT", scriptPath.c_str(), 1);
    setenv("DKWARD_PLATFORM_CONF", (work + "/no-platform.conf").c_str(), 1);
    setenv("DKWARD_DRIVE_A", (run.dir + "/A").c_str(), 1);  // the backup's floppy
    unsetenv("DKWARD_PROGRAM_DIR");
    unsetenv("DKWARD_DATA_DIR");
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  int status = 0;
  const auto deadline = began + std::chrono::milliseconds(run.timeoutMs);
  const auto killAt = run.killAfterUs >= 0 ? began + std::chrono::microseconds(run.killAfterUs) : deadline;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= killAt || now >= deadline) {
      out.timedOut = now >= deadline;
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    const auto left = std::min(killAt, deadline) - now;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::microseconds(200)));
  }
  kill(-pid, SIGKILL);  // anything of the group still running
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (WIFSIGNALED(status)) out.killed = WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) {
    out.code = WEXITSTATUS(status);
    out.killed = !run.killCall.empty() && out.code == 128 + SIGKILL;  // strace passes the kill on
  }
  out.err = ReadFile(errPath);
  std::error_code ec;
  fs::remove_all(work, ec);
  return out;
}

std::vector<std::string> Changes(const Launch& run) {
  Launch traced = run;
  traced.killCall.clear();
  traced.traceTo = fs::temp_directory_path() / ("dkcrash-trace-" + std::to_string(getpid()));
  Start(traced);
  std::vector<std::string> calls;
  std::ifstream in(traced.traceTo);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || paren == 0 || !std::islower(static_cast<unsigned char>(line[0]))) continue;
    calls.push_back(line.substr(0, paren));
  }
  in.close();
  fs::remove(traced.traceTo);
  return calls;
}

std::vector<std::pair<std::string, int>> KillPoints(const std::vector<std::string>& changes) {
  std::map<std::string, int> seen;
  std::vector<std::pair<std::string, int>> points;
  for (const std::string& call : changes) points.emplace_back(call, ++seen[call]);
  return points;
}

std::string Differences(const Files& got, const Files& want) {
  std::string out;
  const auto size = [](const std::string* f) { return f == nullptr ? std::string("none") : std::to_string(f->size()); };
  std::map<std::string, int> names;
  for (const auto& f : got) names[f.first] = 1;
  for (const auto& f : want) names[f.first] = 1;
  for (const auto& [name, unused] : names) {
    const std::string* g = Find(got, name);
    const std::string* w = Find(want, name);
    if (g == nullptr || w == nullptr || *g != *w) out += name + ": " + size(g) + " bytes, wanted " + size(w) + "\n";
  }
  return out;
}

bool CutInOneWrite(const Files& from, const Files& to, const Files& killed) {
  constexpr std::size_t kPage = 4096;
  int cut = 0;
  for (const auto& [name, bytes] : killed) {
    const std::string* f = Find(from, name);
    const std::string* t = Find(to, name);
    if ((f != nullptr && bytes == *f) || (t != nullptr && bytes == *t)) continue;
    if (t == nullptr) return false;
    const std::string old = f != nullptr ? *f : std::string();
    bool found = false;
    for (std::size_t p = kPage; p < t->size() && !found; p += kPage)
      found = bytes == t->substr(0, p) + (p < old.size() ? old.substr(p) : std::string());
    if (!found || ++cut > 1) return false;
  }
  for (const auto& [name, bytes] : to)
    if (Find(from, name) != nullptr && Find(killed, name) == nullptr) return false;
  return cut == 1;
}

std::vector<std::string> Faults(const Files& before, const Files& after, const Files& killed, int* leftovers) {
  std::vector<std::string> faults;
  int temps = 0;
  for (const auto& [name, bytes] : killed) {
    const std::string* b = Find(before, name);
    const std::string* a = Find(after, name);
    if (b == nullptr && a == nullptr) {
      if (IsTemporary(name)) {
        ++temps;
      } else {
        faults.push_back(name + ": a file neither before nor after");
      }
      continue;
    }
    const std::size_t size = RecordSize(name);
    if (size != 0) {
      CheckRecords(name, size, b, a, bytes, faults);
    } else if (!(b != nullptr && bytes == *b) && !(a != nullptr && bytes == *a)) {
      faults.push_back(name + ": neither its old nor its new contents");
    }
  }
  for (const auto& [name, bytes] : before)
    if (Find(killed, name) == nullptr && Find(after, name) != nullptr) faults.push_back(name + ": gone");
  if (leftovers != nullptr) *leftovers = temps;
  return faults;
}

}  // namespace dktest::crash
