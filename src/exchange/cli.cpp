// Command-line pieces of the exchange tools.
#include "exchange/cli.h"

#include <cerrno>
#include <cstring>

#include "platform/host/files.h"

namespace exchange {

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

bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err) {
  errno = 0;
  if (!plat::ReadWholeFile(path, text, kInputLimit + 1)) {
    const int why = errno;
    std::fprintf(err, "%s: cannot read %s: %s\n", program, path.c_str(),
                 why != 0 ? std::strerror(why) : "not a regular file");
    return false;
  }
  if (text.size() <= kInputLimit) return true;
  std::fprintf(err, "%s: %s is larger than %zu MiB, the most an import reads; nothing was imported\n", program,
               path.c_str(), kInputLimit >> 20);
  text.clear();
  return false;
}

bool WriteOutput(std::FILE* out, const std::string& text, const char* program, std::FILE* err) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  if (written && std::ferror(out) == 0) return true;
  const int why = errno != 0 ? errno : EIO;
  std::fprintf(err, "%s: cannot write to standard output: %s\n", program, std::strerror(why));
  return false;
}

int CloseStandardOutput(const char* program, int code) {
  errno = 0;
  if (std::fclose(stdout) == 0 || code != 0) return code;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno != 0 ? errno : EIO));
  return kExitWriteFailed;
}

void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix) {
  for (const std::string& line : lines) std::fprintf(to, "%s%s\n", prefix, line.c_str());
}

}  // namespace exchange
