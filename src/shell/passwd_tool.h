// dkpasswd: sets line 3 of DKWARD.cfg in the current directory to a password
// hash, or empties it, keeping every other byte of the file.
#pragma once
#include <cstddef>
#include <string>

namespace shell {

// Shows the prompt and reads one secret line into `out` (a plat::kSecret*
// result, see platform/host/hostfile.h); at most `limit` bytes.
using SecretReader = int (*)(const char* prompt, std::string& out, std::size_t limit);

// The whole tool once its command line is read: asks for a new password, or
// with `clear` removes it. Messages go to standard output and standard error;
// the result is the exit code.
int RunPasswdTool(bool clear, SecretReader reader);

// `text` with the contents of its third line replaced by `line`; its line end
// and every other byte are kept. False when the text has fewer than two line
// ends (CR LF, CR or LF), so that there is no third line to replace.
bool ReplaceLineThree(const std::string& text, const std::string& line, std::string& out);

// The characters of a UTF-8 text as the keyboard would give them at the
// password box (code page 437). False when a character has no such form or
// the text is not valid UTF-8.
bool Utf8ToKeyCodes(const std::string& utf8, std::string& out);

}  // namespace shell
