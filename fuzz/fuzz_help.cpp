// HELP.DAT: read once, then any page shown.
#include "target.h"
#include "ui/help.h"
#include "world.h"

namespace {

int FuzzHelp(const std::uint8_t* data, std::size_t size) {
  dkfuzz::FreshRun();
  dkfuzz::PutFile("HELP.DAT", data, size);
  const std::uint8_t key = 'k';
  dkfuzz::Guarded([&] {
    ui::LoadHelp();
    for (int page = 0; page <= 12; ++page) {
      // One key is queued before each page, so a page that waits for a key finds one.
      dkfuzz::PushScript(&key, 1);
      ui::ShowHelp(static_cast<std::uint8_t>(page));
    }
    // 255 is the largest std::uint8_t, far past pages 0 to 12 above.
    dkfuzz::PushScript(&key, 1);
    ui::ShowHelp(255);
  });
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("help", FuzzHelp)
