/*
 * Copies a fixed list of files, by name, from the current directory into one target directory.
 * InstallFiles opens that directory into the shared `target`, each copy goes through it, and the
 * caller ends with EnterInstalledDir or ForgetInstalledDir, which close it. A file that is missing
 * or fails is reported and passed over, so true means the directory was opened, not that every
 * file arrived.
 */
#include "install/installfiles.h"

#include <string_view>

#include "platform/host/hostfile.h"
#include "platform/host/installdir.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace install {

// Change the count and the list together: a count larger than the list leaves null entries, from
// which the copying loop would build strings.
const char* const kPackageFiles[kPackageFileCount] = {
    "DKWARD.EXE", "DKMAKE.EXE", "README.DOC", "MENU.EXE",    "LOGO.EXE",
    "LOGO.DAT",   "HELP.DAT",   "IDEABIN.EXE", "UTILITY.EXE", "LISTS.EXE",
    "CHIMER.EXE", "VORUVOV.EXE", "REGISTER.TXT", "MONTHS.EXE", "HNOTE.DAT",
};
const char* const kNotesFile = "HNOTE.DAT";

namespace {

plat::TargetDir target;

constexpr std::string_view kMissingLine = "MISSING FILE -                    PRESS ANY KEY TO CONTINUE. ";
constexpr std::string_view kCopyFailed = "COPY FAILED  -";  // as wide as "MISSING FILE -"

// A file that cannot be had: the line and the name in red in place of the
// checking line, until a key is pressed.
void ReportFile(int x, int y, std::string_view label, const std::string& name) {
  ui::FillBox(x, y - 14, x + 500, y - 6, 0, 7, 1);
  ui::SetColor(0);
  // Both labels are 14 characters long, so the text after them keeps its column and the gap for
  // the name stays in place.
  ui::OutTextXY(x, y - 12, std::string(label) + std::string(kMissingLine.substr(label.size())));
  ui::SetColor(4);
  ui::OutTextXY(x + 130, y - 12, name);
  ui::WaitKey();
  ui::FillBox(x, y - 14, x + 500, y - 6, 0, 7, 1);
}

void CopyPackageFile(int x, int y, const std::string& name, const std::string& targetText) {
  // The source may be stored in any case, such as readme.doc; the copy is made under the list's
  // spelling, README.DOC.
  const std::string source = plat::FindEntryAnyCase(name);
  if (source.empty()) {
    ReportFile(x, y, kMissingLine.substr(0, kCopyFailed.size()), name);
    return;
  }
  ui::SetColor(0);
  ui::OutTextXY(x, y - 12, "CHECKING FOR FILE : ");
  ui::OutTextXY(x + 160, y - 12, name);
  // The notes pad in the target holds the user's notes; a reinstall keeps it.
  if (name == kNotesFile && !plat::TargetEntry(target, name).empty()) return;
  ui::OutTextXY(70, 200, "NOTE : THIS MAY TAKE AWHILE");
  ui::OutTextXY(x, y, "COPYING ");
  ui::SetColor(4);
  ui::OutTextXY(x + 65, y, name);
  ui::SetColor(0);
  ui::OutTextXY(x + 175, y, "->");
  ui::SetColor(4);
  ui::OutTextXY(x + 210, y, targetText + name);
  ui::SetColor(0);
  if (plat::CopyIntoTarget(target, source, name) != 0) ReportFile(x, y, kCopyFailed, name);
  ui::FillBox(x, y - 14, x + 300, y - 6, 0, 7, 1);
}

}  // namespace

bool InstallFiles(const InstallPath& path, const std::string& targetText) {
  plat::CloseTargetDir(target);
  if (!plat::OpenTargetDir(path.drive, path.parts, target)) return false;
  for (const char* name : kPackageFiles) {
    CopyPackageFile(70, 230, name, targetText);
    ui::FillBox(70, 220, 570, 260, 0, 7, 1);
  }
  return true;
}

void EnterInstalledDir() {
  // Entering needs the open `target`, so it comes before the close.
  plat::EnterTargetDir(target);
  plat::CloseTargetDir(target);
}

void ForgetInstalledDir() { plat::CloseTargetDir(target); }

}  // namespace install
