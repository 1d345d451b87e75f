// The platform settings file's text applied from memory.
#include <string>

#include "platform/host/settings.h"
#include "target.h"

namespace {

int FuzzPlatformParse(const std::uint8_t* data, std::size_t size) {
  plat::PlatformSettings s;
  plat::ApplySettingsText(s, std::string(reinterpret_cast<const char*>(data), size), nullptr);
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("platform_parse", FuzzPlatformParse)
