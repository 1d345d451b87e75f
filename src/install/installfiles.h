// Copying the package: the file list, one file, and all of them.
#pragma once
#include <string>

#include "install/installpath.h"

namespace install {

constexpr int kPackageFileCount = 15;
// Copied in this order, each by its bare name from the current directory.
extern const char* const kPackageFiles[kPackageFileCount];
// The user's notes pad: a copy already in the target is never replaced.
extern const char* const kNotesFile;

// Makes the target directory (one level) and copies the package files into
// it, reporting each at (70, 230). `targetText` is the path as typed with
// "\" appended, for the screen. False, with nothing copied, when the
// directory is not there after making it.
bool InstallFiles(const InstallPath& path, const std::string& targetText);

// Makes the directory installed into the current one, then lets it go.
void EnterInstalledDir();
// Lets it go without entering it.
void ForgetInstalledDir();

}  // namespace install
