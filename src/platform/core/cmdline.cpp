/*
 * Parses a program's arguments with getopt_long from a table of options and returns the outcome as
 * a CmdLine instead of printing or exiting. Options and operands are collected in order; help,
 * version and mistakes return at once with a ready text and exit code. FinishCommandLine then
 * writes both texts and hands back the code, so the caller decides when the program ends.
 */
#include "platform/core/cmdline.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef DK_VERSION
#define DK_VERSION "1.6"
#endif

namespace plat {

const char* const kVersionLine = "Deskward Plus " DK_VERSION;

namespace {

const CmdOption kHelp = {"help", 'h', nullptr, "show this help and exit"};
const CmdOption kVersion = {"version", 'V', nullptr, "show the version and exit"};

std::string OptionColumn(const CmdOption& o) {
  // Both prefixes are 8 characters wide, so long names line up whether or not an option has a
  // letter.
  std::string col = o.letter != 0 ? std::string("  -") + o.letter + ", --" : std::string("      --");
  col += o.name;
  if (o.argName != nullptr) {
    col += '=';
    col += o.argName;
  }
  return col;
}

std::string HelpText(const CmdUsage& usage, const std::vector<CmdOption>& all) {
  std::string text = std::string("Usage: ") + usage.program;
  if (*usage.synopsis != '\0') text += std::string(" ") + usage.synopsis;
  text += std::string("\n") + usage.about + "\n\nOptions:\n";
  std::size_t width = 0;
  for (const CmdOption& o : all) width = std::max(width, OptionColumn(o).size());
  for (const CmdOption& o : all) {
    std::string col = OptionColumn(o);
    // Pads to the widest column plus two. "--version" with its letter takes 15 characters, so the
    // help texts start after 17 or more.
    col.resize(width + 2, ' ');
    text += col + o.help + "\n";
  }
  return text;
}

CmdLine Mistake(const CmdUsage& usage, const std::string& what) {
  CmdLine line;
  line.exitCode = 2;
  line.err = std::string(usage.program) + ": " + what + "\nTry '" + usage.program + " --help' for more information.\n";
  return line;
}

}  // namespace

bool CmdLine::Has(const std::string& name) const {
  for (const auto& g : given)
    if (g.first == name) return true;
  return false;
}

std::string CmdLine::Value(const std::string& name) const {
  std::string value;
  // No break here: when an option is repeated, the last value wins. An option that was not given
  // yields an empty string, just like one without an argument, and Has tells the two apart.
  for (const auto& g : given)
    if (g.first == name) value = g.second;
  return value;
}

CmdLine ParseCommandLine(int argc, char** argv, const CmdUsage& usage) {
  std::vector<CmdOption> all = usage.options;
  all.push_back(kHelp);
  all.push_back(kVersion);

  // Leading ':' makes a missing argument distinguishable from an unknown option.
  std::string shorts = ":";
  std::vector<option> longs;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int has = all[i].argName != nullptr ? required_argument : no_argument;
    if (all[i].letter != 0) {
      shorts += all[i].letter;
      if (has == required_argument) shorts += ':';
    }
    // The code 256 + i lies above every character, so a long name cannot be mistaken for a letter,
    // and subtracting 256 gives back the index in `all`. The third entry, for example, returns
    // 258.
    longs.push_back({all[i].name, has, nullptr, static_cast<int>(256 + i)});
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  CmdLine line;
  optind = 0;  // glibc: start over, so that a program may parse more than once
  // Keeps getopt from printing its own messages; Mistake words them instead.
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    if (c == '?' || c == ':') {
      // optopt names a known option used wrongly (a number from 256 for a
      // long name), a short letter nobody knows, or 0 for an unknown long name.
      std::string name;
      if (optopt >= 256) {
        name = std::string("--") + all[static_cast<std::size_t>(optopt - 256)].name;
      } else if (optopt != 0) {
        name = std::string("-") + static_cast<char>(optopt);
      } else {
        // getopt_long has already stepped past the unknown long option, so it is the argument just
        // before optind, shown as typed with any "=value".
        name = argv[optind - 1];
      }
      if (c == ':') return Mistake(usage, "option '" + name + "' needs an argument");
      if (optopt >= 256) return Mistake(usage, "option '" + name + "' takes no argument");
      return Mistake(usage, "unknown option '" + name + "'");
    }
    std::size_t index = 0;
    if (c >= 256) {
      index = static_cast<std::size_t>(c - 256);
    } else {
      while (index < all.size() && all[index].letter != c) ++index;
    }
    const CmdOption& o = all[index];
    // Answers as soon as it is met: a mistake earlier on the line is reported first, while
    // anything after it is not looked at.
    if (std::strcmp(o.name, "help") == 0 || std::strcmp(o.name, "version") == 0) {
      CmdLine answer;
      answer.exitCode = 0;
      answer.out = o.name[0] == 'h' ? HelpText(usage, all) : std::string(kVersionLine) + "\n";
      return answer;
    }
    line.given.emplace_back(o.name, optarg != nullptr ? optarg : "");
  }
  // getopt_long moves operands behind the options as it scans, so the rest of argv from optind on
  // is operands. With POSIXLY_CORRECT set it stops at the first operand instead, and later options
  // land here too.
  for (int i = optind; i < argc; ++i) line.args.emplace_back(argv[i]);
  if (static_cast<int>(line.args.size()) > usage.maxArgs)
    return Mistake(usage, "unexpected argument '" + line.args[static_cast<std::size_t>(usage.maxArgs)] + "'");
  return line;
}

int FinishCommandLine(const CmdLine& line) {
  std::fputs(line.out.c_str(), stdout);
  std::fputs(line.err.c_str(), stderr);
  std::fflush(stdout);
  return line.exitCode;
}

}  // namespace plat
