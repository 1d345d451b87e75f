// LineInput over an arbitrary starting text and field, driven by an
// arbitrary key script.
#include <cstdlib>
#include <string>

#include "target.h"
#include "ui/widgets.h"
#include "world.h"

namespace {

int FuzzLineInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int col = data[0] % 72;
  const int maxLen = data[1];
  const dkfuzz::Split in = dkfuzz::SplitInput(data + 2, size - 2, 128);
  const std::string initial(reinterpret_cast<const char*>(in.rest), in.restSize < 300 ? in.restSize : 300);
  dkfuzz::FreshRun();
  dkfuzz::PushScript(in.script, in.scriptSize);
  dkfuzz::Guarded([&] { ui::LineInput(col, 100, maxLen, initial); });
  if (ui::lineText.size() > 255) std::abort();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("lineinput", FuzzLineInput)
