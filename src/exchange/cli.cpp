// Command-line pieces of the exchange tools.
#include "exchange/cli.h"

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
  if (plat::ReadWholeFile(path, text, 64u << 20)) return true;
  std::fprintf(err, "%s: cannot read %s\n", program, path.c_str());
  return false;
}

void Report(const std::vector<std::string>& lines, std::FILE* to, const char* prefix) {
  for (const std::string& line : lines) std::fprintf(to, "%s%s\n", prefix, line.c_str());
}

}  // namespace exchange
