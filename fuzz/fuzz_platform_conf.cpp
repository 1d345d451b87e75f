// The platform settings file: window, drives, LPT1 and the COM ports.
#include <cstdlib>

#include "platform/devices/printer.h"
#include "platform/host/settings.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzPlatformConf(const std::uint8_t* data, std::size_t size) {
  dkfuzz::FreshRun();
  dkfuzz::PutFile("platform.conf", data, size);
  setenv("DKWARD_PLATFORM_CONF", "platform.conf", 1);
  unsetenv("DKWARD_LPT1");
  plat::ReloadConfig();
  dkfuzz::Guarded([] {
    plat::Config();
    plat::CurrentDrive();
    // A command target is looked for on the path only; nothing is started.
    plat::PrinterStatus();
  });
  setenv("DKWARD_PLATFORM_CONF", "/nonexistent/platform.conf", 1);
  setenv("DKWARD_LPT1", "device:/dev/null", 1);
  plat::ReloadConfig();
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("platform_conf", FuzzPlatformConf)
