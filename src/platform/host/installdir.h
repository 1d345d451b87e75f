// The installer's target directory: reached from a drive's root and filled
// without ever following a symbolic link, each file replaced whole.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct TargetDir {
  int fd = -1;
};

// True when drive `drive` (0 = A) has a directory that exists.
bool DriveReady(int drive);

// Opens the directory reached from the root of drive `drive` (0 = A) through
// `parts`, each matched without regard to case; the last part is made first
// when it is not there (one level only). A part that is a symbolic link to a
// directory is followed, unless it lies in a shared directory with the
// sticky bit (such as /tmp) and belongs to neither the user nor that
// directory's owner. False, with nothing open, when the drive is not ready
// or a part is missing, not a directory or a link that is not followed.
// With no parts the drive's root itself is opened.
bool OpenTargetDir(int drive, const std::vector<std::string>& parts, TargetDir& target);
void CloseTargetDir(TargetDir& target);

// The spelling of the target's entry named `name` in any case; "" when none.
std::string TargetEntry(const TargetDir& target, const std::string& name);

// Copies the file `source` (a path) into the target as `name`, or as the
// spelling of an entry that is already there: into a new file beside it,
// renamed over the old one only when the copy is whole, with the source's
// permission bits. An entry that is not a plain file (a symbolic link, a
// directory) is left alone. 0 when done, else the DOS error number.
int CopyIntoTarget(const TargetDir& target, const std::string& source, const std::string& name);

// Makes the target the current directory.
bool EnterTargetDir(const TargetDir& target);

// The names of the directories from the root of drive `drive` down to the
// current directory; empty when the current directory is not on that drive.
std::vector<std::string> CurrentDirBelow(int drive);

}  // namespace plat
