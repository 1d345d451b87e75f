/*
 * Checks the data files of the current directory, repairs files that end in a part of a record,
 * and copies the data to a dated directory. CheckDataDirectory only reads and returns findings;
 * those with a count of cut bytes are the ones RepairCutFiles acts on. That count is taken off the
 * end of the file as it stands at the repair, so the findings must come from a check after which
 * the files have not changed. The backup is independent of both.
 */
#include "companions/datacheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "companions/today.h"
#include "platform/host/dirlist.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "records/dates.h"
#include "records/todorec.h"

namespace companions {

namespace {

// Chooses the test that HeadingProblem makes on each record's heading.
enum class Headings { kAny, kDayKey, kDailyKey, kJournalKey, kTodo };

struct DataFile {
  const char* name;
  std::uint32_t recordSize;
  Headings headings;
};

// The files of the package and what their records' headings hold.
constexpr DataFile kDataFiles[] = {
    {"Hnote.dat", 1582, Headings::kAny},       {"HFACTS.DAT", 1582, Headings::kAny},
    {"HBPHONE.dat", 1196, Headings::kAny},     {"JOURNAL.inf", 1582, Headings::kJournalKey},
    {"INFO.inf", 1582, Headings::kAny},        {"HPHNOTE.DAT", 1582, Headings::kAny},
    {"HAPPOINT.DAT", 1582, Headings::kDayKey}, {"HREMIND.DAT", 1582, Headings::kAny},
    {"HDAILY.DAT", 1458, Headings::kDailyKey}, {"TODO.LST", 1582, Headings::kTodo},
};
// A record begins with a length byte and then the heading's characters; a length above this is
// reported and no text is taken.
constexpr std::uint32_t kHeadingCapacity = 80;
constexpr int kConfigLines = 19;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The size test comes first because the subtraction would wrap round for a name shorter than the
// ending.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The date is written back and compared, so a text that parses but is spelled differently from
// what DayKeyOf gives is refused too.
bool IsDayKey(const std::string& text) {
  int y = 0, m = 0, d = 0;
  return exchange::ParseDayKey(text, y, m, d) && exchange::DayKeyOf(y, m, d) == text;
}

// Why a heading does not fit its file; "" when it does.
std::string HeadingProblem(Headings kind, std::uint32_t record, const std::string& heading, const std::uint8_t* bytes) {
  // An empty heading passes for every kind of file.
  switch (kind) {
    case Headings::kAny:
      return "";
    case Headings::kDayKey:
      return heading.empty() || IsDayKey(heading) ? "" : "IS NOT A DAY KEY";
    case Headings::kDailyKey:
      return heading.empty() || heading == "XXX" || IsDayKey(heading) ? "" : "IS NOT A DAY KEY OR XXX";
    case Headings::kJournalKey:
      // Only the part before the first space is tested, as in 3/7/94 TRIP; without a space it is
      // the whole heading.
      return heading.empty() || IsDayKey(heading.substr(0, heading.find(' '))) ? "" : "DOES NOT BEGIN WITH A DAY KEY";
    case Headings::kTodo: {
      // The first record of the to-do file is exempt from the date test.
      if (record == 0 || heading.empty()) return "";
      notes::NoteRecord r;
      notes::DecodeNote(bytes, r);
      return lists::DueCellsValid(r) ? "" : "HAS A DUE DATE THAT IS NO DATE";
    }
  }
  return "";
}

void CheckRecords(const DataFile& f, const std::string& entry, std::vector<Finding>& out) {
  std::string bytes;
  if (!plat::ReadWholeFile(entry, bytes, std::size_t{1} << 28)) {
    out.push_back({entry, Upper(entry) + " CANNOT BE READ"});
    return;
  }
  // A file of 3200 bytes with records of 1582 has 2 whole records and 36 cut bytes.
  const std::size_t count = bytes.size() / f.recordSize, cut = bytes.size() % f.recordSize;
  if (cut != 0)
    out.push_back({entry,
                   Upper(entry) + ": " + std::to_string(cut) + " BYTES AFTER RECORD " + std::to_string(count) +
                       " ARE A CUT RECORD",
                   cut});
  if (f.recordSize == 1196) return;  // the phone cards have no heading to check
  int shown = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const auto* rec = reinterpret_cast<const std::uint8_t*>(bytes.data()) + n * f.recordSize;
    std::string problem;
    std::string heading;
    // The heading stays empty in this case, so the message names the length and quotes no text.
    if (rec[0] > kHeadingCapacity) {
      problem = "HAS A HEADING LENGTH OF " + std::to_string(rec[0]);
    } else {
      heading.assign(reinterpret_cast<const char*>(rec + 1), rec[0]);
      problem = HeadingProblem(f.headings, static_cast<std::uint32_t>(n), heading, rec);
    }
    if (problem.empty()) continue;
    // A file full of strange headings is told of by its first few.
    if (++shown > 5) continue;
    out.push_back({entry, Upper(entry) + " RECORD " + std::to_string(n + 1) + " " + problem +
                              (heading.empty() ? "" : ": \"" + heading.substr(0, 20) + "\"")});
  }
  // With 12 bad headings five are listed and this line tells of 7 more.
  if (shown > 5) out.push_back({entry, Upper(entry) + ": " + std::to_string(shown - 5) + " MORE SUCH RECORDS"});
}

void CheckConfig(std::vector<Finding>& out) {
  const std::string entry = plat::FindEntryAnyCase("DKWARD.cfg");
  if (entry.empty()) {
    out.push_back({"DKWARD.cfg", "DKWARD.CFG IS MISSING: THE ORGANIZER MAKES IT AT ITS NEXT START"});
    return;
  }
  std::string text;
  if (!plat::ReadWholeFile(entry, text, 1 << 16)) return;
  // Counts line ends, so text after the last one is not counted as a line.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (lines < kConfigLines) out.push_back({entry, "DKWARD.CFG HAS " + std::to_string(lines) + " OF ITS 19 LINES"});
}

}  // namespace

std::vector<Finding> CheckDataDirectory() {
  std::vector<Finding> out;
  const std::vector<plat::DirEntry> entries = plat::ListDirectory(".");
  for (const DataFile& f : kDataFiles) {
    const std::string entry = plat::FindEntryAnyCase(f.name);
    if (entry.empty()) {
      out.push_back({f.name, Upper(f.name) + " IS MISSING: THE ORGANIZER MAKES IT AT ITS NEXT START"});
      continue;
    }
    CheckRecords(f, entry, out);
  }
  CheckConfig(out);
  // Names spelled twice: the programs use the first in byte order.
  std::map<std::string, std::vector<std::string>> spellings;
  // Names that differ only in the case of their letters fall under one key and keep the order of
  // the listing. The message below names the first as the one in use, which relies on the listing
  // being in byte order.
  for (const plat::DirEntry& e : entries) spellings[Upper(e.name)].push_back(e.name);
  for (const auto& [upper, names] : spellings) {
    if (names.size() < 2) continue;
    std::string text = "SPELLED " + std::to_string(names.size()) + " WAYS:";
    for (const std::string& n : names) text += " " + n;
    out.push_back({names[0], text + "; ONLY " + names[0] + " IS USED"});
  }
  // Temporaries and journals of an interrupted save. A journal holds the
  // old records of a save that did not end; the organizer puts them back
  // when it next starts.
  for (const plat::DirEntry& e : entries) {
    const std::string upper = Upper(e.name);
    // rfind from position 0 tests only the beginning of the name. As this test comes first, a
    // temporary whose name also ends like a journal is reported as a temporary.
    if (upper.rfind(".DKWARD-", 0) == 0)
      out.push_back({e.name, upper + " WAS LEFT BY AN INTERRUPTED SAVE; NO DATA FILE USES IT"});
    else if (EndsWith(upper, "-JOURNAL") || EndsWith(upper, ".JOURNAL"))
      out.push_back({e.name, upper + ": A SAVE DID NOT END; THE ORGANIZER'S NEXT START PUTS ITS OLD RECORDS BACK"});
  }
  return out;
}

std::vector<std::string> RepairCutFiles(const std::vector<Finding>& findings) {
  std::vector<std::string> report;
  for (const Finding& f : findings) {
    if (f.cutBytes == 0) continue;
    std::string bytes;
    // The size is tested again because the file is read anew; with fewer bytes than the count the
    // subtraction below would wrap round.
    if (!plat::ReadWholeFile(f.file, bytes, std::size_t{1} << 28) || bytes.size() < f.cutBytes) {
      report.push_back(Upper(f.file) + " CANNOT BE READ: NOT REPAIRED");
      continue;
    }
    const std::size_t keep = bytes.size() - f.cutBytes;
    // The cut bytes are kept in a new side file first; only then does the
    // file lose them.
    std::string side;
    // Starts as "exists" so that the loop is entered. It goes on only while the name is taken,
    // through .CUT, .CU2 and so on to .CU99; success or another error ends it.
    int made = plat::kCreateExists;
    for (int i = 1; i < 100 && made == plat::kCreateExists; ++i) {
      side = f.file + (i == 1 ? std::string(".CUT") : ".CU" + std::to_string(i));
      made = plat::CreateNewFile(side, bytes.substr(keep));
    }
    if (made != 0) {
      report.push_back(Upper(f.file) + ": NO SIDE FILE COULD BE MADE: NOT REPAIRED");
      continue;
    }
    // The side file is left in place when this fails, so the cut bytes are not lost whatever
    // became of the rewrite.
    if (plat::ReplaceFile(f.file, bytes.substr(0, keep)) != 0) {
      report.push_back(Upper(f.file) + " COULD NOT BE REWRITTEN: ITS CUT BYTES ARE ALSO IN " + side);
      continue;
    }
    report.push_back(Upper(f.file) + ": " + std::to_string(f.cutBytes) + " CUT BYTES MOVED TO " + side);
  }
  if (report.empty()) report.push_back("NOTHING TO REPAIR.");
  return report;
}

bool BackupDataFiles(const std::string& parent, std::vector<std::string>& report) {
  const plat::DosDate d = Today();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "DESKWARD-%04d-%02d-%02d", d.year, d.month, d.day);
  // An empty parent leaves a relative name, so the backup is then made in the current directory.
  const std::string base = (parent.empty() || parent.back() == '/' ? parent : parent + "/") + stamp;
  std::string target;
  int made = 1;
  // A second backup on the same day gets the ending -2, up to -99. Only result 5 leads on to the
  // next name; another error ends the search at once.
  for (int i = 1; i < 100 && made != 0; ++i) {
    target = i == 1 ? base : base + "-" + std::to_string(i);
    made = plat::MakeDirectory(target);
    if (made != 0 && made != 5) break;
  }
  if (made != 0) {
    report.push_back("THE BACKUP DIRECTORY COULD NOT BE MADE IN " + parent);
    return false;
  }
  int copied = 0;
  for (const plat::DirEntry& e : plat::ListDirectory(".")) {
    const std::string upper = Upper(e.name);
    const bool data = EndsWith(upper, ".DAT") || EndsWith(upper, ".INF") || EndsWith(upper, ".LST") ||
                      EndsWith(upper, ".CFG") || upper == "ALARMS.TXT";
    // HELP.DAT is left out although its ending matches, as is an entry that is not a regular file.
    if (!data || !e.regular || upper == "HELP.DAT") continue;
    std::string bytes;
    if (!plat::ReadWholeFile(e.name, bytes, std::size_t{1} << 28) ||
        plat::CreateNewFile(target + "/" + e.name, bytes) != 0) {
      // One file that fails does not stop the others. The function still returns true, which tells
      // only that the directory was made, so a caller has to show the report as well.
      report.push_back(e.name + " COULD NOT BE COPIED");
      continue;
    }
    ++copied;
  }
  report.push_back(std::to_string(copied) + " FILE(S) COPIED TO " + target);
  return true;
}

}  // namespace companions
