// Command-line pieces of the exchange tools.
#include "exchange/cli.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>
#include <cstring>

#include "dkmake/dkmake.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"

namespace exchange {

// Holds what the command-line tools share: reading input under a size limit, writing output with
// its errors kept, and turning failed data file operations into exceptions and messages. Both
// ReadInputFile overloads pass ReadChecked a reader and a releaser, so the limit and the messages
// live in one place. CheckedOutput carries the first error from Write to Finish, and
// CloseStandardOutput has to come after all output. FileFailuresCaught installs ThrowFailure for
// its lifetime, and FailureText words the FileFailure that is caught.
int FinishOn(const plat::CmdLine& line, std::FILE* out, std::FILE* err) {
  std::fputs(line.out.c_str(), out);
  std::fputs(line.err.c_str(), err);
  return line.exitCode;
}

int UsageMistake(const char* program, std::FILE* err) {
  std::fprintf(err, "%s: say export, or import and the file\nTry '%s --help' for more information.\n", program,
               program);
  return 2;
}

namespace {

// The checks around reading an input file whole: `read` reads at most the
// limit it is given and says how much it got, or fails with errno set;
// `drop` lets go of what it read.
bool ReadChecked(const std::string& path, const char* program, std::FILE* err,
                 const std::function<bool(std::size_t limit, std::size_t& size)>& read,
                 const std::function<void()>& drop) {
  const auto tooLarge = [&] {
    std::fprintf(err, "%s: %s is larger than %zu MiB, the most an import reads; nothing was imported\n", program,
                 path.c_str(), kInputLimit >> 20);
    drop();
    return false;
  };
  // Refused by its size before a byte is read; a file that grows meanwhile
  // is caught by the limit of the reading.
  std::error_code ec;
  // A failure here only sets ec and skips the size check; the read below then finds and reports
  // the reason.
  const auto fileSize = std::filesystem::file_size(path, ec);
  if (!ec && fileSize > kInputLimit) return tooLarge();
  errno = 0;
  std::size_t size = 0;
  // Asking for one byte over the limit tells the cases apart: a file of exactly 256 MiB gives size
  // == kInputLimit and passes, a longer one gives kInputLimit + 1 and is refused.
  if (!read(kInputLimit + 1, size)) {
    // Copied before fprintf can change errno. It was zeroed before the read, so 0 here means that
    // the host reported no error.
    const int why = errno;
    std::fprintf(err, "%s: cannot read %s: %s\n", program, path.c_str(),
                 why != 0 ? std::strerror(why) : "not a regular file");
    return false;
  }
  return size <= kInputLimit || tooLarge();
}

}  // namespace

bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err) {
  return ReadChecked(
      path, program, err,
      [&](std::size_t limit, std::size_t& size) {
        const bool ok = plat::ReadWholeFile(path, text, limit);
        size = text.size();
        return ok;
      },
      [&] { text.clear(); });
}

bool ReadInputFile(const std::string& path, plat::FileText& text, const char* program, std::FILE* err) {
  return ReadChecked(
      path, program, err,
      [&](std::size_t limit, std::size_t& size) {
        const bool ok = text.Read(path, limit);
        size = text.Text().size();
        return ok;
      },
      [&] { text.Free(); });
}

void CheckedOutput::Write(std::string_view text) {
  if (error != 0 || text.empty()) return;
  errno = 0;
  // A short write that leaves errno at 0 is kept as EIO, because 0 in `error` means that nothing
  // failed.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) error = errno != 0 ? errno : EIO;
}

bool CheckedOutput::Finish(const char* program, std::FILE* err) {
  if (error == 0) {
    errno = 0;
    // The flush brings out failures of text still buffered; ferror also catches an earlier failure
    // on the stream that did not pass through Write.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) error = errno != 0 ? errno : EIO;
  }
  if (error == 0) return true;
  std::fprintf(err, "%s: cannot write to standard output: %s\n", program, std::strerror(error));
  return false;
}

bool WriteOutput(std::FILE* out, const std::string& text, const char* program, std::FILE* err) {
  CheckedOutput stream{out};
  stream.Write(text);
  return stream.Finish(program, err);
}

int CloseStandardOutput(const char* program, int code) {
  errno = 0;
  // The close stands first in the test so that it happens whatever `code` is; a code other than 0
  // is passed on, so an earlier failure keeps its own exit code.
  if (std::fclose(stdout) == 0 || code != 0) return code;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno != 0 ? errno : EIO));
  return kExitWriteFailed;
}

namespace {

[[noreturn]] void ThrowFailure(int code, const char* place, int hostErrno) {
  // A std::string cannot be built from a null pointer, so a null place becomes an empty one.
  throw FileFailure{code, hostErrno, place != nullptr ? place : ""};
}

// The host's words for a run-time error number when no errno is known.
const char* DosErrorText(int code) {
  switch (code) {
    case plat::kErrFileNotFound: return std::strerror(ENOENT);
    case plat::kErrPathNotFound: return std::strerror(ENOTDIR);
    case plat::kErrAccessDenied: return std::strerror(EACCES);
    case plat::kErrWriteProtected: return std::strerror(EROFS);
    case plat::kErrFileNotOpen: return "the file could not be opened";
    default: return std::strerror(EIO);
  }
}

}  // namespace

// Keeps the handler it replaces for the destructor to put back, so nested objects must end in
// reverse order of their making, as locals do.
FileFailuresCaught::FileFailuresCaught() : before(plat::SetRuntimeErrorHandler(ThrowFailure)) {}
FileFailuresCaught::~FileFailuresCaught() { plat::SetRuntimeErrorHandler(before); }

std::string FailureText(const FileFailure& f, const std::string& file) {
  // rfind from position 0 can match only at the start, so this is a prefix test: a place
  // "ReadNote" gives "cannot read", "WriteNote" gives "cannot write".
  const bool reading = f.place.rfind("Read", 0) == 0 || f.place.rfind("Count", 0) == 0;
  const std::string name = !file.empty() ? file : f.place;
  const char* why = f.hostErrno != 0 ? std::strerror(f.hostErrno) : DosErrorText(f.code);
  return std::string(reading ? "cannot read " : "cannot write ") + name + " in " + plat::CurrentDirectory() + ": " + why;
}

void MakeMissingDataFiles(const std::vector<const char*>& names) {
  for (const char* name : names)
    if (plat::FindEntryAnyCase(name).empty()) {
      // The first missing name is enough to run the creator, and the return keeps it to one run
      // however many are missing.
      dkmake::RunDkmake(true);
      return;
    }
}

void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix) {
  for (const std::string& line : lines) std::fprintf(to, "%s%s\n", prefix, line.c_str());
}

}  // namespace exchange
