// The data-file creator: makes every missing data file and DKWARD.cfg in the
// current directory. Returns the exit code (a failed creation is a run-time
// error, which unwinds as plat::ExitRequest). `quiet` leaves out the progress
// lines, for the tools whose standard output is their report.
#pragma once

namespace dkmake {

int RunDkmake(bool quiet = false);

// The first file the creator makes that has no entry in the current
// directory, in its order; nullptr when every one is there.
const char* FirstMissingFile();

}  // namespace dkmake
