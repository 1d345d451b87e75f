/*
 * Runs a program as a child in a process group of its own, waits for it or kills it, and reports
 * how it ended. Changes has Start record the changing calls under strace, and KillPoints turns
 * that list into the pairs that killCall and killOccurrence take for later runs. Start's scratch
 * directory is named after the calling process, so two Starts must not overlap within one process.
 */
#include "crash_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace dktest::crash {

namespace {

// The system calls that change a file or a directory; a kill before one of
// them sees every change made before it.
constexpr const char* kChangingCalls =
    "write,pwrite64,writev,pwritev,pwritev2,ftruncate,truncate,rename,renameat,renameat2,"
    "unlink,unlinkat,link,linkat,fsync,fdatasync,fchmod,chmod,fchmodat";

}  // namespace

// The probe runs once per process and its answer is kept. Exit status 0 needs both an strace that
// is found and one that may trace a child.
bool CanTrace() {
  static const int ok = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0 ? 1 : 0;
  return ok == 1;
}

Outcome Start(const Launch& run) {
  Outcome out;
  const std::string work = fs::temp_directory_path() / ("dkcrash-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string scriptPath = work + "/keys.txt", inputPath = work + "/stdin.txt", errPath = work + "/stderr.txt";
  WriteWhole(scriptPath, run.script);
  WriteWhole(inputPath, run.input);
  // Readable by an unprivileged child whatever the umask.
  chmod(work.c_str(), 0755);
  chmod(scriptPath.c_str(), 0644);
  chmod(inputPath.c_str(), 0644);

  // Each choice below replaces the whole list, so one wrapper at most remains: failCall wins over
  // killCall, killCall over traceTo, and setpriv over them all. For killCall "write" and
  // occurrence 3 the option reads "inject=write:signal=KILL:when=3".
  std::vector<std::string> args;
  const std::string calls = kChangingCalls;
  if (!run.traceTo.empty()) args = {"strace", "-qq", "-o", run.traceTo, "-e", "trace=" + calls, "--"};
  if (!run.killCall.empty())
    args = {"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + run.killCall, "-e",
            "inject=" + run.killCall + ":signal=KILL:when=" + std::to_string(run.killOccurrence), "--"};
  if (!run.failCall.empty())
    args = {"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + run.failCall, "-e",
            "inject=" + run.failCall + ":error=" + run.failError + ":when=" + std::to_string(run.failOccurrence), "--"};
  // An ordinary user is one already: only root changes to nobody.
  if (run.asNobody && geteuid() == 0) args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  args.push_back(run.program[0] == '/' ? run.program : std::string(DK_BUILD_DIR) + "/" + run.program);
  args.insert(args.end(), run.args.begin(), run.args.end());
  // argv points into the strings of `args`, so `args` must not change from here until the exec.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env = run.env;  // putenv keeps the strings
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent by fork.
    if (chdir(run.dir.c_str()) != 0) _exit(120);
    const int in = open(inputPath.c_str(), O_RDONLY), nul = open("/dev/null", O_WRONLY),
              err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(nul, 1);
    dup2(err, 2);
    if (!run.script.empty()) setenv("DKWARD_KEY_SCRIPT", scriptPath.c_str(), 1);
    setenv("DKWARD_PLATFORM_CONF", (work + "/no-platform.conf").c_str(), 1);
    setenv("DKWARD_DRIVE_A", (run.dir + "/A").c_str(), 1);  // the backup's floppy
    setenv("DKWARD_HOME", run.dir.c_str(), 1);  // a start without data files stays in the directory
    unsetenv("DKWARD_PROGRAM_DIR");
    unsetenv("DKWARD_DATA_DIR");
    // Set last, so that an entry of run.env overrides the variables above.
    for (std::string& e : env) putenv(e.data());
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Parent and child both set the group, so it exists before the first kill(-pid) whichever of
  // them runs first.
  setpgid(pid, pid);
  int status = 0;
  const auto deadline = began + std::chrono::milliseconds(run.timeoutMs);
  const auto killAt = run.killAfterUs >= 0 ? began + std::chrono::microseconds(run.killAfterUs) : deadline;
  for (;;) {
    // Asked before the clock, so a program that has already ended keeps its own exit status even
    // when its kill is due.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= killAt || now >= deadline) {
      out.timedOut = now >= deadline;
      kill(-pid, SIGKILL);
      // Blocks until the child is reaped. If it ended just before the signal, the status shows its
      // own exit and `killed` stays false.
      waitpid(pid, &status, 0);
      break;
    }
    // Sleeps 200 us at most, or less when the kill is nearer, so that a kill falls close to the
    // moment asked for.
    const auto left = std::min(killAt, deadline) - now;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::microseconds(200)));
  }
  kill(-pid, SIGKILL);  // anything of the group still running
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (WIFSIGNALED(status)) out.killed = WTERMSIG(status) == SIGKILL;
  // An exit code of 137 (128 + 9) counts as a kill only when killCall was set; otherwise it is the
  // program's own code.
  if (WIFEXITED(status)) {
    out.code = WEXITSTATUS(status);
    out.killed = !run.killCall.empty() && out.code == 128 + SIGKILL;  // strace passes the kill on
  }
  out.err = ReadWhole(errPath);
  std::error_code ec;
  fs::remove_all(work, ec);
  return out;
}

std::vector<std::string> Changes(const Launch& run) {
  Launch traced = run;
  // Start would let killCall replace the tracing arguments, and no record would be written.
  traced.killCall.clear();
  traced.traceTo = fs::temp_directory_path() / ("dkcrash-trace-" + std::to_string(getpid()));
  Start(traced);
  std::vector<std::string> calls;
  std::ifstream in(traced.traceTo);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t paren = line.find('(');
    // A line such as "write(3, ..." gives "write". Lines that begin with "+++" or "---" tell of
    // exits and signals, not calls, and are passed over.
    if (paren == std::string::npos || paren == 0 || !std::islower(static_cast<unsigned char>(line[0]))) continue;
    calls.push_back(line.substr(0, paren));
  }
  in.close();
  fs::remove(traced.traceTo);
  return calls;
}

// Numbers each call within its own kind, as strace's when= counts them: write, fsync, write gives
// (write, 1), (fsync, 1), (write, 2).
std::vector<std::pair<std::string, int>> KillPoints(const std::vector<std::string>& changes) {
  std::map<std::string, int> seen;
  std::vector<std::pair<std::string, int>> points;
  for (const std::string& call : changes) points.emplace_back(call, ++seen[call]);
  return points;
}

}  // namespace dktest::crash
