// Generator of large calendar files: a HAPPOINT.DAT and an HDAILY.DAT holding
// one record for each of `days` days from 1 January 1980 on; for 0 days, the
// two free records of each that the data-file creator makes.
#pragma once
#include <string>

namespace calbench {

// Makes a fresh scratch directory, enters it and writes both files there;
// also DKWARD.cfg. Returns the directory.
std::string MakeYearsOfRecords(int days);
// The same files in the current directory.
void WriteYearsOfRecords(int days);
// Leaves and removes the directory.
void RemoveFixture(const std::string& dir);

}  // namespace calbench
