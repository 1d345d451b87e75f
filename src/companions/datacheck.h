// The utilities' check of the data directory and its repair: every data
// file a whole number of records, headings of the form their file keeps,
// temporaries and journals left by a crash, names spelled twice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace companions {

struct Finding {
  std::string file;            // the entry as the directory spells it
  std::string text;            // upper case, for the report
  std::uint64_t cutBytes = 0;  // > 0: the file ends in a cut record of this many bytes
};

// Checks the current directory.
std::vector<Finding> CheckDataDirectory();
// Repairs what can be repaired without losing a byte: a cut record's bytes
// go to a side file (the file's name and ".CUT", then ".CU2" and so on) and
// the file keeps its whole records. One line per file for the report.
std::vector<std::string> RepairCutFiles(const std::vector<Finding>& findings);
// The name of a backup directory made today under `parent`: DESKWARD-
// YYYY-MM-DD, and -2, -3 ... when that is taken. The data files (*.DAT,
// *.INF, *.LST, *.CFG and ALARMS.TXT) are copied into it; the report's
// lines, the last one naming the directory. False when it could not be made.
bool BackupDataFiles(const std::string& parent, std::vector<std::string>& report);

}  // namespace companions
