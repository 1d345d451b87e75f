// What the last sync left: for each file of the item directory, the UID it
// holds, the place of the data files it went to, and the facts of both sides
// at that moment. Kept as a text file in the data directory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/itemdir.h"

namespace itemsync {

// A place the organizer cannot hold an item in.
constexpr const char* kNotHeld = "-";

struct Entry {
  std::string uid;               // "": the file's name without its suffix
  std::string place = kNotHeld;  // kNotHeld: left in the directory
  std::uint64_t localHash = 0;   // 0: nothing in the data files
  std::uint64_t dirHash = 0;     // of the file's bytes
  plat::FileStamp stamp;         // of the file as the sync last saw it
};

struct State {
  std::string dir;  // the item directory, as an absolute path
  // File name -> entry, in byte order of the names, each name once.
  std::vector<std::pair<std::string, Entry>> entries;
};

// FNV-1a, 64 bits; never 0 (0 stands for "nothing").
std::uint64_t HashOf(const std::string& bytes);

// Reads the state file of the current directory, giving each entry to
// `take` in the file's order (byte order of the names, as SaveState writes
// them) and the directory in `dir`. A missing file is an empty state. False
// with `error` when the file is there but not a state this version reads.
bool ReadState(const std::string& file, std::string& dir,
               const std::function<void(std::string&& name, Entry&& entry)>& take, std::string& error);

// The file's name without its suffix (".ics", ".vcf"): the UID of an entry
// whose uid is empty.
std::string UidOfName(const std::string& name);

// Writes it atomically (a new file flushed and renamed over the old).
// "" when done, else the reason.
std::string SaveState(const std::string& file, const State& state);

}  // namespace itemsync
