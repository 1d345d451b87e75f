// The utilities: the check of the data directory shown as a report, the
// repair of files that end in a cut record, and a backup into a dated
// directory.
#include "companions/utility.h"

#include <algorithm>
#include <cstdlib>

#include "companions/cfgedit.h"
#include "companions/datacheck.h"
#include "companions/screen.h"
#include "platform/term/term.h"

namespace companions {

namespace term = plat::term;

namespace {

constexpr int kHelpPage = 14;
constexpr int kReportTop = 3;
// Twenty rows, 3 to 22; row 23 stays blank above the bottom bar.
constexpr int kReportRows = kLastWorkRow - kReportTop;

// Each action returns a new report, so first starts at 0 again and a scroll position never
// outlives its lines.
struct Report {
  std::string title;
  std::vector<std::string> lines;
  int first = 0;  // the first line shown
};

void Draw(const Report& r) {
  DrawFrame("UTILITIES", {"Check", "Repair", "Backup", "Settings", "Help"});
  term::Put(kFirstWorkRow, 2, r.title, kToday);
  // Stops at the window's end or the report's, whichever comes first. Lines are cut to 76 cells
  // and so end at column 77.
  for (int i = 0; i < kReportRows && r.first + i < static_cast<int>(r.lines.size()); ++i)
    term::Put(kReportTop + i, 2, r.lines[static_cast<std::size_t>(r.first + i)].substr(0, 76), kWork);
  DrawStatus(std::to_string(r.lines.size()) + " LINE(S)  UP/DOWN SCROLL");
}

Report CheckReport() {
  Report r;
  const std::vector<Finding> findings = CheckDataDirectory();
  r.title = findings.empty() ? "CHECK: EVERY DATA FILE IS IN ORDER."
                             : "CHECK: " + std::to_string(findings.size()) + " THING(S) TO LOOK AT";
  for (const Finding& f : findings) r.lines.push_back(f.text);
  return r;
}

Report Repair() {
  const std::vector<Finding> findings = CheckDataDirectory();
  // Findings without cut bytes are left out of the count, so a directory with only other troubles
  // gets the "nothing to repair" answer.
  const auto cut = std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.cutBytes > 0; });
  Report r;
  r.title = "REPAIR";
  if (cut == 0) {
    r.lines = {"NO FILE ENDS IN A CUT RECORD: NOTHING TO REPAIR.",
               "THE REPAIR NEVER CHANGES A HEADING OR TAKES A RECORD AWAY."};
    return r;
  }
  // RepairCutFiles runs only after a yes, on the findings gathered before the question.
  if (!Ask("MOVE THE CUT BYTES OF " + std::to_string(cut) + " FILE(S) TO SIDE FILES")) {
    r.lines = {"NOTHING WAS CHANGED."};
    return r;
  }
  r.lines = RepairCutFiles(findings);
  return r;
}

Report Backup(std::string& parent) {
  Report r;
  r.title = "BACKUP";
  // AskLine edits parent in place, so a directory once entered is offered again at the next
  // backup; Esc keeps the former one.
  if (!AskLine("BACKUP INTO WHICH DIRECTORY?", 60, parent)) {
    r.lines = {"NO BACKUP WAS MADE."};
    return r;
  }
  BackupDataFiles(parent, r.lines);
  return r;
}

}  // namespace

int RunUtility() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives the current directory as the first suggestion.
  std::string parent = home != nullptr && *home != '\0' ? home : ".";
  Report r = CheckReport();
  for (;;) {
    Draw(r);
    const plat::BiosKey k = term::ReadKey();
    // The largest first line that still fills the window: 25 lines give 5, and 20 or fewer give 0,
    // which turns scrolling off.
    const int last = std::max(0, static_cast<int>(r.lines.size()) - kReportRows);
    if (IsEsc(k)) return 0;
    if (IsScan(k, kScanUp)) r.first = std::max(0, r.first - 1);
    if (IsScan(k, kScanDown)) r.first = std::min(last, r.first + 1);
    if (IsScan(k, kScanPgUp)) r.first = std::max(0, r.first - kReportRows);
    if (IsScan(k, kScanPgDn)) r.first = std::min(last, r.first + kReportRows);
    if (IsLetter(k, 'c')) r = CheckReport();
    if (IsLetter(k, 'r')) r = Repair();
    if (IsLetter(k, 'b')) r = Backup(parent);
    if (IsLetter(k, 's')) {
      EditSettings();
      // The report on the screen was made before the settings were edited, so the check runs
      // again.
      r = CheckReport();
    }
    if (IsLetter(k, 'h')) ShowHelp(kHelpPage);
  }
}

}  // namespace companions
