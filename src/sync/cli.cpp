// The sync's command lines.
#include "sync/cli.h"

#include <memory>
#include <vector>

#include "platform/core/cmdline.h"
#include "platform/core/exitcode.h"
#include "platform/host/datahome.h"
#include "platform/host/datalock.h"
#include "platform/host/itemdir.h"
#include "platform/host/settings.h"
#include "platform/run/hostcommand.h"
#include "sync/kinds.h"

namespace itemsync {

namespace {

// The lines are passed as arguments and not as the format, so a '%' in a card's name prints as it
// is.
void Print(const std::vector<std::string>& lines, std::FILE* to, const char* program, const char* prefix) {
  for (const std::string& line : lines) std::fprintf(to, "%s: %s%s\n", program, prefix, line.c_str());
}

// Counts of all the runs, for the short line of the main screen.
Report totals;

// Gives, for example, "calendar: 2 received, 1 in conflict", or an empty string when nothing
// moved. Items not held and problems do not count as a change.
std::string Summary(const char* what, const Report& r) {
  if (r.toDir + r.fromDir + r.removedDir + r.removedLocal == 0 && r.conflicts.empty()) return std::string();
  std::string s = std::string(what) + ":";
  // A text still ending in the colon has no part yet, which decides between a blank and a comma.
  // Counts of zero are left out.
  const auto part = [&s](int n, const char* text) {
    if (n > 0) s += (s.back() == ':' ? " " : ", ") + std::to_string(n) + " " + text;
  };
  part(r.toDir, "sent");
  part(r.fromDir, "received");
  part(r.removedDir + r.removedLocal, "deleted");
  part(static_cast<int>(r.conflicts.size()), "in conflict");
  return s;
}

// One kind against one directory; prints its report. False when it failed.
bool RunOne(Which which, const std::string& dir, std::FILE* out, std::FILE* err, const char* program,
            std::string& summary) {
  const std::unique_ptr<Kind> kind = which == Which::kCalendar ? MakeCalendarKind() : MakeCardKind();
  const Report r = SyncKind(*kind, dir);
  totals.toDir += r.toDir;
  totals.fromDir += r.fromDir;
  // Both kinds of deletion go into this one total, so totals.removedLocal stays 0 and the main
  // screen's line needs only removedDir.
  totals.removedDir += r.removedDir + r.removedLocal;
  totals.conflicts.insert(totals.conflicts.end(), r.conflicts.begin(), r.conflicts.end());
  Print(r.changes, out, program, "");
  Print(r.conflicts, out, program, "conflict: ");
  Print(r.notHeld, err, program, "not synced: ");
  Print(r.problems, err, program, "");
  const std::string s = Summary(which == Which::kCalendar ? "calendar" : "phone book", r);
  // Appends to what the caller already has, so two kinds read "calendar: 1 sent; phone book: 2
  // received".
  if (!s.empty()) summary += (summary.empty() ? "" : "; ") + s;
  // A run that went through can still have problems, such as one unreadable file, and that counts
  // as a failure too.
  return !r.failed && r.problems.empty();
}

// The writers' lock of the current directory, taken for this run.
int TakeLock(const plat::CmdLine& line, const char* program, std::FILE* err) {
  // Returns 0 or the exit code to leave with. As the lock is that of the current directory, the
  // data directory has to be entered before this is called.
  return plat::LockForWriting(program, line.Has("wait"), err) ? 0 : plat::kExitLocked;
}

}  // namespace

bool AsksForSync(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // After "--" nothing is an option any more, so the very next argument decides.
    if (a == "--") return i + 1 < argc && std::string(argv[i + 1]) == "sync";
    // The directory after the option is skipped with it: "-d sync" alone is no call for a sync,
    // while "-d sync sync" is. The form "--data-dir=DIR" is a single argument and falls to the
    // next test.
    if (a == "-d" || a == "--data-dir") {
      ++i;
      continue;
    }
    if (!a.empty() && a[0] == '-') continue;
    return a == "sync";
  }
  return false;
}

// The order matters: the item directory is made absolute, then the data directory is entered, then
// its lock taken, and only then are the data files touched.
int SyncMain(Which which, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const bool calendar = which == Which::kCalendar;
  const plat::CmdUsage usage = {
      calendar ? "dkical" : "dkvcard",
      calendar ? "sync [--wait] [--data-dir DIR | --home] CALENDAR-DIR"
               : "sync [--wait] [--data-dir DIR | --home] CONTACTS-DIR",
      calendar ? "Keeps the day notes, the planner rows and the reminders in step with a\n"
                 "directory of one .ics file per event, both ways."
               : "Keeps the phone book in step with a directory of one .vcf file per card,\n"
                 "both ways.",
      {plat::kWaitOption, plat::kDataDirOption, plat::kHomeOption},
      2,
  };
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, usage);
  // An exit code of 0 or more means the parser has settled the call, and its texts are all that is
  // left to print; a negative one means go on.
  if (line.exitCode >= 0) {
    std::fputs(line.out.c_str(), out);
    std::fputs(line.err.c_str(), err);
    return line.exitCode;
  }
  // The word "sync" is itself one of the two arguments.
  if (line.args.size() != 2 || line.args[0] != "sync") {
    std::fprintf(err, "%s: say sync and the directory\nTry '%s sync --help' for more information.\n", usage.program,
                 usage.program);
    return 2;
  }
  // The directory means what the user typed, before the data directory is entered.
  const std::string dir = plat::AbsolutePath(line.args[1]);
  if (dir.empty() || !plat::IsDirectory(dir)) {
    std::fprintf(err, "%s: %s is not a directory\n", usage.program, line.args[1].c_str());
    return 1;
  }
  if (!plat::EnterChosenDirectory(line, usage.program)) return 2;
  if (const int code = TakeLock(line, usage.program, err)) return code;
  std::string summary;
  const bool ok = RunOne(which, dir, out, err, usage.program, summary);
  std::fprintf(out, "%s: %s\n", usage.program, summary.empty() ? "nothing changed" : summary.c_str());
  return ok ? 0 : 1;
}

// RunOne stands to the left of `&& ok`, so the phone book is synced even when the calendar failed.
// A kind without a directory is passed over and does not count as a failure.
bool SyncConfigured(std::FILE* out, std::FILE* err, const char* program, std::string& summary) {
  const plat::PlatformSettings& s = plat::Config();
  bool ok = true;
  if (!s.syncCalendar.empty()) ok = RunOne(Which::kCalendar, s.syncCalendar, out, err, program, summary) && ok;
  if (!s.syncContacts.empty()) ok = RunOne(Which::kCards, s.syncContacts, out, err, program, summary) && ok;
  return ok;
}

int DkwardSyncMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  const plat::CmdUsage usage = {
      "dkward",
      "--sync [--wait] [--data-dir DIR | --home]",
      "Syncs the calendar with the directory of the platform setting sync.calendar\n"
      "and the phone book with that of sync.contacts.",
      {{"sync", 0, nullptr, "sync instead of opening the window"}, plat::kWaitOption, plat::kDataDirOption,
       plat::kHomeOption},
      0,
  };
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, usage);
  if (line.exitCode >= 0) {
    std::fputs(line.out.c_str(), out);
    std::fputs(line.err.c_str(), err);
    return line.exitCode;
  }
  const plat::PlatformSettings& s = plat::Config();
  // Checked before the data directory is entered and locked, so a call with nothing to do does not
  // wait for the lock.
  if (s.syncCalendar.empty() && s.syncContacts.empty()) {
    std::fprintf(err, "dkward: no directory to sync; set sync.calendar or sync.contacts in %s\n",
                 plat::PlatformConfPath().c_str());
    return 2;
  }
  if (!plat::EnterChosenDirectory(line, "dkward")) return 2;
  if (const int code = TakeLock(line, "dkward", err)) return code;
  std::string summary;
  const bool ok = SyncConfigured(out, err, "dkward", summary);
  std::fprintf(out, "dkward: %s\n", summary.empty() ? "nothing changed" : summary.c_str());
  return ok ? 0 : 1;
}

// Takes no lock of its own; the caller has to hold it. The returned line is built from the totals,
// while the terminal gets the summary text.
std::string SyncAroundWindow(bool atStart) {
  const plat::PlatformSettings& s = plat::Config();
  if (!(atStart ? s.syncAtStart : s.syncAtExit)) return std::string();
  if (!s.syncCommand.empty()) {
    std::fprintf(stdout, "dkward: running %s\n", s.syncCommand.c_str());
    // Flushed before the command starts, so that this line comes ahead of the command's own
    // output.
    std::fflush(stdout);
    std::string error;
    const int code = plat::RunHostCommand(s.syncCommand, error);
    // A failed command is reported but does not stop the sync. A negative code comes with an error
    // text; a positive one is shown as "exit N".
    if (code != 0)
      std::fprintf(stderr, "dkward: %s failed (%s); the data files are synced with what the directories hold\n",
                   s.syncCommand.c_str(), code < 0 ? error.c_str() : ("exit " + std::to_string(code)).c_str());
  }
  // The command may be set without a directory; it has then run, and there is nothing to sync.
  if (s.syncCalendar.empty() && s.syncContacts.empty()) return std::string();
  // The totals outlive a call, so without this the counts of the sync at the start would be added
  // to those at the exit.
  totals = Report{};
  std::string summary;
  // An ExitRequest thrown in the sync is caught here, so the organizer goes on. If the calendar
  // was done by then, its part of the summary is still reported below.
  try {
    if (!SyncConfigured(stdout, stderr, "dkward", summary))
      std::fprintf(stderr, "dkward: the sync did not finish; the organizer goes on\n");
  } catch (const plat::ExitRequest&) {
    std::fprintf(stderr, "dkward: the sync stopped at an error; the organizer goes on\n");
  }
  std::fprintf(stdout, "dkward: sync at %s: %s\n", atStart ? "start" : "exit",
               summary.empty() ? "nothing changed" : summary.c_str());
  std::fflush(stdout);
  if (summary.empty()) return std::string();
  // Three cards received and one sent give "SYNC: 3 IN, 1 OUT".
  std::string line = "SYNC:";
  const auto part = [&line](int n, const char* what) {
    if (n > 0) line += (line.back() == ':' ? " " : ", ") + std::to_string(n) + " " + what;
  };
  part(totals.fromDir, "IN");
  part(totals.toDir, "OUT");
  part(totals.removedDir, "DELETED");
  part(static_cast<int>(totals.conflicts.size()), "CONFLICT");
  return line;
}

}  // namespace itemsync
