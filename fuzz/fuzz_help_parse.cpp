// HELP.DAT's bytes in memory, a page looked for (the drawing is the world
// target's, fuzz_help): the first byte chooses the page, the rest is the file.
#include <algorithm>
#include <cstring>

#include "target.h"
#include "ui/help.h"

namespace {

int FuzzHelpParse(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::memset(ui::helpText, '$', sizeof ui::helpText);
  std::memcpy(ui::helpText, data + 1, std::min<std::size_t>(size - 1, sizeof ui::helpText));
  ui::FindHelpPage(data[0]);
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("help_parse", FuzzHelpParse)
