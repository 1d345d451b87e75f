// The pieces of a command line that the exchange tools share.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cmdline.h"
#include "platform/core/exitcode.h"
#include "platform/host/files.h"

namespace exchange {

// Prints what the parse left to print (help, version, a mistake) on `out`
// and `err` and returns its exit code.
int FinishOn(const plat::CmdLine& line, std::FILE* out, std::FILE* err);

// "export or import" on `err`, with the pointer to --help; returns 2.
int UsageMistake(const char* program, std::FILE* err);

// The exit codes of the exchange tools beside 0 (done), 1 (an input file
// that cannot be read or yields nothing), 2 (a usage error) and
// plat::kExitLocked (3).
constexpr int kExitWriteFailed = 4;  // a data file or standard output could not be written

// The largest input file an import reads; a larger one is refused whole.
constexpr std::size_t kInputLimit = std::size_t{256} << 20;

// Reads the file named on the command line whole (before the data directory
// is entered, so that a relative name means what the user typed). False after
// a message naming the file and the reason: the host's error, or a size over
// kInputLimit.
bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err);
// The same into memory of its own (a large file is read faster so).
bool ReadInputFile(const std::string& path, plat::FileText& text, const char* program, std::FILE* err);

// Standard output written piece by piece: the first failure is kept, nothing
// more is written after it, and Finish tells of it.
struct CheckedOutput {
  std::FILE* out;
  int error = 0;  // errno of the first failed write
  void Write(std::string_view text);
  // Flushes. False after "PROGRAM: cannot write to standard output: REASON"
  // on `err` when any write or the flush failed.
  bool Finish(const char* program, std::FILE* err);
};

// Writes `text` on `out` and flushes it. False after "PROGRAM: cannot write
// to standard output: REASON" on `err` when any of it fails.
bool WriteOutput(std::FILE* out, const std::string& text, const char* program, std::FILE* err);

// For a program's main, after its work: closes standard output and gives
// kExitWriteFailed (with the message) when that fails and `code` was 0.
int CloseStandardOutput(const char* program, int code);

// A data file that could not be written (or read), caught by the tool.
struct FileFailure {
  int code;       // the run-time error number
  int hostErrno;  // the host's error then, 0 when none is known
  std::string place;
};

// While one lives, a failed file operation throws FileFailure instead of
// ending the program with the run-time error report.
struct FileFailuresCaught {
  FileFailuresCaught();
  ~FileFailuresCaught();
  FileFailuresCaught(const FileFailuresCaught&) = delete;
  FileFailuresCaught& operator=(const FileFailuresCaught&) = delete;
  plat::RuntimeErrorHandler before;
};

// "cannot write FILE in DIR: REASON" (or "cannot read"), with the host's words
// for the failure; `file` the data file being changed ("" to name the place).
std::string FailureText(const FileFailure& f, const std::string& file);

// Runs the data-file creator (quietly) when any of `names` is missing from
// the current directory: an import into a new directory finds its files as
// the organizer would make them.
void MakeMissingDataFiles(const std::vector<const char*>& names);

// Each line on `to`, after `prefix`.
void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix);

}  // namespace exchange
