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
