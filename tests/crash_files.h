// The data directory of the crash and hostile-file tests: its files read and
// written whole, and the rules a directory left by a killed run must keep.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace dktest::crash {

// The regular files of a directory and of its subdirectories ("A/HNOTE.DAT":
// drive A of the backup is the subdirectory A): name -> bytes.
using Files = std::map<std::string, std::string>;
Files Snapshot(const std::string& dir);
// Empties `dir` (made when missing) and writes `files` into it.
void Restore(const std::string& dir, const Files& files);

// One file's bytes, read or written whole ("" when it cannot be read).
std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& bytes);

// The names whose contents differ between two directories, with their sizes;
// "" when they are the same.
std::string Differences(const Files& got, const Files& want);

// True when `killed` is what a kill inside one write leaves on the way from
// `from` to `to`: the kernel copies a write page by page, so one file holds
// the bytes of `to` up to a page boundary and those of `from` after it.
bool CutInOneWrite(const Files& from, const Files& to, const Files& killed);

// A name with a leading dot: the program's temporaries.
bool IsTemporary(const std::string& name);

// The size of a record of the data file `name` (any letter case); 0 for a
// file that is written whole.
std::size_t RecordSize(const std::string& name);

// The faults of a data directory left by a killed run, for a run that turns
// `before` into `after`: each data file is a whole number of records, and each
// record holds its bytes of before or of after; files that are no record
// file hold one of their two contents whole. Files named with a leading dot
// (the program's temporaries) are counted in `leftovers`, not faults.
std::vector<std::string> Faults(const Files& before, const Files& after, const Files& killed, int* leftovers = nullptr);

}  // namespace dktest::crash
