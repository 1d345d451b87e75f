// Whole-file operations on the host for the data-file creator and the
// password tool: existence without opening, exclusive creation, atomic
// replacement, and reading a secret from the terminal without echo.
#pragma once
#include <string>

namespace plat {

// The spelling of the entry of the current directory whose name equals `name`
// without regard to case (the smallest in byte order, as plat::ResolveName
// chooses, whatever spelling is asked for); "" when there is none.
// Any kind of entry counts, whether or not it can be opened.
std::string FindEntryAnyCase(const std::string& name);

// Why no new file can be made in the current directory, as the host says it
// ("Permission denied"); "" when the permissions allow it.
std::string CannotCreateHere();

// Result of CreateNewFile besides 0 (done) and a DOS error number.
constexpr int kCreateExists = -1;

// Creates `name` holding `bytes`, never opening an existing entry and never
// through a symbolic link: the bytes are written into a temporary beside it,
// which takes the name only when whole, so that even a crash leaves the file
// whole or absent. 0 when done; kCreateExists when an entry of that name
// appeared meanwhile (nothing touched); else the DOS error number, and no
// part of the file is left.
int CreateNewFile(const std::string& name, const std::string& bytes);

// Replaces the regular file `path` by one holding `bytes`: a new file in the
// same directory, flushed to the disk, renamed over the old one, with the
// permission bits `mode` (-1: the old file's). 0 when done, else the DOS
// error number (the old file is then unchanged).
int ReplaceFile(const std::string& path, const std::string& bytes, int mode = -1);

// Results of ReadSecretLine.
enum : int { kSecretRead = 0, kSecretNoInput = 1, kSecretTooLong = 2 };

// Writes `prompt` to standard error and reads one line from standard input,
// without echo when it is a terminal. The line end (LF, or CR LF) is not part
// of `out`. kSecretNoInput at the end of the input before a line end;
// kSecretTooLong when the line has more than `limit` bytes (the rest of the
// line is read and dropped, `out` is left empty). No other buffer keeps a
// copy of the line.
int ReadSecretLine(const char* prompt, std::string& out, std::size_t limit);

// Overwrites the bytes of `text` in a way the compiler keeps, then empties it.
void WipeString(std::string& text);

}  // namespace plat
