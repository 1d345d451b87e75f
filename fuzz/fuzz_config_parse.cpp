// DKWARD.cfg parsed from memory: no world and no files, so the parser alone
// meets many inputs a second.
#include <cstdio>
#include <cstdlib>

#include "state/settings.h"
#include "target.h"

namespace {

void ReadFrom(const std::uint8_t* data, std::size_t size) {
  state::Settings = state::SettingsRecord{};
  // fmemopen refuses an empty buffer: a stream of nothing is /dev/null's.
  std::FILE* f = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
  if (f == nullptr) std::abort();
  state::ReadSettings(f);
  std::fclose(f);
  state::RefreshActivePattern();
}

int FuzzConfigParse(const std::uint8_t* data, std::size_t size) {
  ReadFrom(data, size);
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("config_parse", FuzzConfigParse)
