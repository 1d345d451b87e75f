// Key scripts read from memory onto the headless back end's queue.
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/keyscript.h"
#include "target.h"

namespace {

int FuzzKeyscriptParse(const std::uint8_t* data, std::size_t size) {
  plat::headless::Reset();  // an empty queue for each script
  plat::QueueKeyScript(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("keyscript_parse", FuzzKeyscriptParse)
