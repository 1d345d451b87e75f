// The two-way sync of one kind of item (calendar events, cards) between the
// data files and an item directory: the data files, the directory and what
// the last sync left are compared, and each item goes the way that loses
// nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace itemsync {

// An item of the data files as a scan finds it.
struct LocalItem {
  std::uint64_t hash = 0;  // of its content, never 0
  int owner = -1;          // the sync's own mark: which file holds it
};
using LocalItems = std::unordered_map<std::string, LocalItem>;

// The data-file side of one kind. A place names where an item lives in the
// data files ("N|3/7/94" a day note, "C|12" a card ...).
class Kind {
 public:
  virtual ~Kind() = default;
  virtual const char* Suffix() const = 0;     // ".ics"
  virtual const char* StateFile() const = 0;  // in the data directory
  // Every place holding an item now, with the hash of its content.
  virtual void ScanLocal(LocalItems& places, std::vector<std::string>& problems) = 0;
  // Our UID for an item first made in the data files.
  virtual std::string UidFor(const std::string& place) = 0;
  // The file text for the item at `place` with `uid`; `existing` (or
  // nullptr) is the file it replaces, whose other properties are kept.
  virtual std::string Render(const std::string& place, const std::string& uid, const std::string* existing) = 0;
  // The UID of a file's item; "" when the text holds no item of this kind.
  virtual std::string UidOf(const std::string& text) = 0;
  // Where the file's item goes: `current` when it can stay there, else a place
  // for which `taken` is false; "" with `reason` when it cannot be held.
  virtual std::string PlaceFor(const std::string& text, const std::string& current,
                               const std::function<bool(const std::string&)>& taken, std::string& reason) = 0;
  // The hash the place would have after Store(place, text).
  virtual std::uint64_t WouldHash(const std::string& place, const std::string& text) = 0;
  // Puts the item into the place; false with `error` when it cannot be written.
  virtual bool Store(const std::string& place, const std::string& text, std::string& error) = 0;
  virtual void Clear(const std::string& place) = 0;
  // Adds the other side's text to the item at the place, marked as coming
  // from there; false (nothing written) when it does not fit.
  virtual bool Merge(const std::string& place, const std::string& text) = 0;
  // The hash of the place as it is now (0 when empty).
  virtual std::uint64_t HashNow(const std::string& place) = 0;
  // The item as the report names it.
  virtual std::string Label(const std::string& place) = 0;
};

struct Report {
  std::vector<std::string> changes;    // one line per item written either way
  std::vector<std::string> conflicts;  // items changed on both sides
  std::vector<std::string> notHeld;    // items left in the directory (told once)
  std::vector<std::string> problems;   // what could not be read or written
  int toDir = 0, fromDir = 0, removedDir = 0, removedLocal = 0;
  bool failed = false;                 // nothing was synced
};

// Runs one sync of `kind` against `dir` in the current (data) directory.
Report SyncKind(Kind& kind, const std::string& dir);

// A file name for a UID: letters, digits and "@._-" as they are, the rest as %XX.
std::string FileNameFor(const std::string& uid, const char* suffix);

}  // namespace itemsync
