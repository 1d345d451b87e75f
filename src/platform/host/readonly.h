// Reading a record file without ever writing it: for the summaries and the
// exports, which look at the data while the organizer may be running.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Called with each whole record in order (its number and bytes); returning
// false stops the reading.
using RecordVisitor = std::function<bool(std::uint32_t n, const std::uint8_t* bytes)>;

// Reads the file `name` of the current directory (any letter case) record by
// record. Opens read-only and without blocking, and refuses what is not a
// regular file. A short last record is ignored. False with `error` set to a
// one-line reason when the file cannot be read.
bool ReadRecordsReadOnly(const std::string& name, std::uint32_t recordSize, const RecordVisitor& visit,
                         std::string& error);

}  // namespace plat

namespace plat {

// What tells one state of a data file from another without reading it: its
// device, inode, size and the times of its last change, as one word; "" when
// the file (any letter case) cannot be looked at. A write to the file, or
// another file put in its place, gives another word. `settled` tells whether
// the last change is two seconds old or more: a change within the same tick
// of a coarse file-system clock could otherwise leave the word as it was.
std::string FileVersion(const std::string& name, bool& settled);

// Reads record n of the file (any letter case) into `out` (recordSize
// bytes), read-only and without blocking. False when the file cannot be read
// or holds no whole record n; `error` is set only when it cannot be read.
bool ReadRecordAt(const std::string& name, std::uint32_t recordSize, std::uint32_t n, std::uint8_t* out,
                  std::string& error);

}  // namespace plat
