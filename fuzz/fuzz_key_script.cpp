// The key-script reader from memory: any text queues what it can and stops
// at the first line it does not understand.
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/keyscript.h"
#include "target.h"

namespace {

int FuzzKeyScript(const std::uint8_t* data, std::size_t size) {
  plat::headless::Reset();
  plat::QueueKeyScript(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("key_script", FuzzKeyScript)
