// Data files: names matched without regard to case in the current directory,
// and fixed-size record channels that never leave a torn record.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/journal.h"

namespace plat {

// The program-wide I/O status: the error number of the last failed unchecked
// file operation, 0 when there was none.
extern int ioStatus;
// Returns ioStatus and sets it back to 0.
int IoResult();

// The existing entry of the current directory (or of the directory `name`
// names) whose name equals `name` without regard to case, chosen as
// MatchEntry chooses; `name` itself when there is none (a new file gets the
// spelling the program gives).
std::string ResolveName(const std::string& name);

// One channel on a file of fixed-size records.
//
// The writes between an open and the close (or the next open) are one save:
// before it overwrites a record for the first time, the record's old bytes go
// into the file's rollback journal on the disk (journal.h); the close flushes
// the file to the disk once and then removes the journal. Records added at
// the end need no journal (a cut one is no record), nor does a record the
// same save added and then writes again: a crash rolls the file back to its
// size before the save. A failed write or flush is a run-time error whose
// report says where the text of the save's records was kept.
struct RecordChannel {
  int fd = -1;
  std::uint32_t recordSize = 0;
  const char* place = "";  // named in the run-time error report
  // A record's text for a rescue file (code page 437 lines); none: no rescue.
  std::string (*asText)(const std::uint8_t* record) = nullptr;
  bool readOnly = false;  // opened for reading alone: every write is refused

  // The save under way.
  std::string path;  // of the file, as opened
  bool changed = false;
  std::uint64_t sizeBefore = 0;  // the file's size at the save's first write
  journal::Journal journal;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> written;
  std::uint64_t unflushed = 0;  // bytes added in runs since a flush was last begun (flushahead.h)
};

// Closes the channel if open, then opens the existing file for reading and
// writing. A failed open leaves the channel closed and sets ioStatus; a
// failed size query after a successful open is a run-time error.
void ChannelOpen(RecordChannel& ch, const std::string& name);
// File size / record size; 0 and ioStatus set when the channel is closed.
std::uint32_t ChannelCount(RecordChannel& ch);
// Reads record n into buf. False (buf untouched, ioStatus set) when the
// channel is closed or n is at or past the end.
bool ChannelRead(RecordChannel& ch, std::uint32_t n, std::uint8_t* buf);
// Writes record n (n = count adds a record). Any failure is a run-time error;
// the file keeps a whole number of records and every other record's bytes.
void ChannelWrite(RecordChannel& ch, std::uint32_t n, const std::uint8_t* buf);
// Copies bytes [offset, offset + length) of each record from `first` on, at
// most `count` records, into out (`length` bytes a record), reading the file
// in large blocks. Returns how many records were copied: fewer at the end of
// the file, or when a read fails (ioStatus set); 0 with ioStatus set when the
// channel is closed.
std::uint32_t ChannelReadFields(RecordChannel& ch, std::uint32_t first, std::uint32_t count,
                                std::uint32_t offset, std::uint32_t length, std::uint8_t* out);
// Adds a record at the end. A failure sets ioStatus and leaves the file as it was.
void ChannelAppend(RecordChannel& ch, const std::uint8_t* buf);
// Adds `count` records (one after another in buf) at the end with one write;
// a failure sets ioStatus and leaves the file as it was, none of them added.
void ChannelAppendRecords(RecordChannel& ch, const std::uint8_t* buf, std::uint32_t count);
// Ends the save under way (see RecordChannel), then closes the channel.
// Closing a closed channel sets ioStatus.
void ChannelClose(RecordChannel& ch);

// One save made of many opens and closes (an import writes day by day): while
// a batch lives, closing a channel that wrote keeps its save under way, and the
// next open of that file takes it up again; Finish ends every such save with
// one flush of each file (a failure is a run-time error). A batch that is left
// without Finish (a run-time error on the way) ends its saves as well as the
// disk lets it, reporting nothing.
class SaveBatch {
 public:
  SaveBatch();
  ~SaveBatch();
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;
  void Finish();

 private:
  bool finished_ = false;
};

// Puts back what journals left by a crash in directory `dir` hold (journal.h);
// every program runs it on its data directory before reading any data file,
// and opening a channel runs it for that file.
void RecoverDataDirectory(const std::string& dir);

// Whole-file helpers for text files. Data files are opened without waiting
// and only when they are regular files (a FIFO or a device is refused);
// symbolic links are followed.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t limit);
// The same text in memory of its own, made ready in one go: a file of many
// megabytes is read without a page fault for each page of it. The text is
// followed by a NUL. Read fails as ReadWholeFile does.
class FileText {
 public:
  FileText() = default;
  ~FileText() { Free(); }
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  bool Read(const std::string& path, std::size_t limit);
  std::string_view Text() const { return std::string_view(data_, size_); }
  void Free();

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;  // of the memory, the NUL's byte included
};
bool FileExists(const std::string& path);
// The data file opened for reading as a stream, or nullptr.
std::FILE* OpenReadStream(const std::string& path);

// The entry of directory `dir` spelled like `name` without regard to ASCII
// case, for which `accept` (given the entry's path) holds: the first in byte
// order, whatever spelling is asked for, so that every spelling of a name
// reaches the same entry and the choice never depends on the directory's
// order. Empty when there is none.
using EntryFilter = bool (*)(const std::string& path);
std::string MatchEntry(const std::string& dir, const std::string& name, EntryFilter accept = nullptr);

// The directory of the running program (where its sibling programs and its
// copy of HELP.DAT live in the build tree); DKWARD_PROGRAM_DIR overrides it.
std::string ProgramDir();
// The directory of the installed data (HELP.DAT): ../share/deskward from
// ProgramDir() as installed; DKWARD_DATA_DIR overrides it.
std::string DataDir();

}  // namespace plat

namespace plat {

// The current directory, and changing to one; false when it cannot be entered.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

}  // namespace plat
