// Long options for the exchange tools.
#include "exchange/cli.h"

#include <cstring>

#include "platform/files.h"

namespace exchange {

bool ReadOptions(int argc, char** argv, int first, std::vector<CliOption>& options,
                 std::vector<std::string>& operands, const char* program, std::FILE* err) {
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
      if (arg == "--") {
        for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
        break;
      }
      if (arg.size() > 1 && arg[0] == '-') {
        std::fprintf(err, "%s: unknown option %s\n", program, arg.c_str());
        return false;
      }
      operands.push_back(arg);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    CliOption* option = nullptr;
    for (CliOption& o : options)
      if (name == o.name) option = &o;
    if (option == nullptr) {
      std::fprintf(err, "%s: unknown option %s\n", program, name.c_str());
      return false;
    }
    if (!option->takesValue) {
      if (eq != std::string::npos) {
        std::fprintf(err, "%s: %s takes no value\n", program, name.c_str());
        return false;
      }
      option->value = "1";
    } else if (eq != std::string::npos) {
      option->value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      option->value = argv[++i];
    } else {
      std::fprintf(err, "%s: %s needs a value\n", program, name.c_str());
      return false;
    }
  }
  return true;
}

std::string OptionValue(const std::vector<CliOption>& options, const char* name) {
  for (const CliOption& o : options)
    if (std::strcmp(o.name, name) == 0) return o.value;
  return std::string();
}

bool EnterDataDir(const std::string& dir, const char* program, std::FILE* err) {
  if (dir.empty() || plat::ChangeDirectory(dir)) return true;
  std::fprintf(err, "%s: cannot enter the data directory %s\n", program, dir.c_str());
  return false;
}

bool ReadInputFile(const std::string& path, std::string& text, const char* program, std::FILE* err) {
  if (plat::ReadWholeFile(path, text, 64u << 20)) return true;
  std::fprintf(err, "%s: cannot read %s\n", program, path.c_str());
  return false;
}

}  // namespace exchange
