// The rollback journal of a record file: before a save overwrites a record,
// its old bytes (and the file's size when the journal began) go into a small
// file beside it, flushed to the disk first; the journal goes when the save is
// on the disk. A journal found later is what a crash or a power cut left in the
// middle of a save: it puts the old records back.
//
// The journal of "DIR/HNOTE.DAT" is "DIR/.HNOTE.DAT-journal": a leading dot,
// so no DOS data-file name can be spelled like it. Its bytes, little-endian:
//   header  "DKJOURN1", u32 record size, u64 file size before the save,
//           u32 CRC-32 of the 20 bytes before it
//   entries u32 record number, the record's old bytes, u32 CRC-32 of the
//           number and the bytes
// An entry is flushed before its record is overwritten, so recovery puts back
// every whole entry up to the first one that is cut short or fails its
// checksum, then cuts the file back to its old size (records a save appended
// go). A header that is cut short or wrong means no write had begun.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat::journal {

struct Journal {
  int fd = -1;                      // open while a save is under way
  std::string path;                 // of the journal
  std::vector<std::uint32_t> kept;  // records whose old bytes it holds
  bool flushed = true;              // everything written is on the disk
  bool named = false;               // its directory entry is on the disk
  bool none = false;                // no place for one: the save goes without
};

// The journal's name for a data file (as the file was opened).
std::string PathFor(const std::string& dataPath);
// True for a name that PathFor makes (the last part of a path).
bool IsJournalName(const std::string& name);

// Begin's result when the directory takes no new entry (the user may write
// the data file but not the directory) or the disk is full: the save goes on
// without a journal.
constexpr int kNoPlace = -1;

// Starts the journal of a save: created (or taken over), locked against
// other programs' recovery, and its header written. 0, kNoPlace or an errno.
int Begin(Journal& j, const std::string& dataPath, std::uint32_t recordSize, std::uint64_t sizeBefore);
// Adds record n's old bytes. 0 or an errno.
int Keep(Journal& j, std::uint32_t n, const std::uint8_t* old, std::uint32_t recordSize);
// Flushes what was written (and, the first time, the directory entry) to the
// disk. 0 or an errno.
int Flush(Journal& j);
// The save is on the disk: the journal is removed, and that removal flushed.
// 0 or an errno (the journal then stays, and a later start rolls the save back).
int End(Journal& j);
// Closes the journal without removing it (a failed save).
void Drop(Journal& j);

// Puts back what a journal left beside `dataPath` holds, unless this or another
// running program is in the middle of that save. True when the file is now
// free of any journal.
bool Recover(const std::string& dataPath);
// Recovers every journal of the directory. The number of journals that put
// records back.
int RecoverDirectory(const std::string& dir);

// CRC-32 (the polynomial of zip and PNG).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t len, std::uint32_t crc = 0);

}  // namespace plat::journal
