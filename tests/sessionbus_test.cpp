// The session bus where none runs: the bus libraries are held off while they
// look for it, and nothing of the hold reaches anyone after it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "envguard.h"
#include "harness.h"
#include "platform/devices/notify.h"
#include "platform/run/sessionbus.h"

namespace {

std::string Address() {
  const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return a != nullptr ? a : "(unset)";
}

TEST(SessionBus, HeldOffOnlyWithoutABusAndOnlyWhileHeld) {
  dktest::ScratchDir dir;
  dktest::EnvGuard env;
  env.Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  env.Set("XDG_RUNTIME_DIR", dir.path());
  EXPECT_FALSE(plat::SessionBusKnown());
  // No notification service can answer, and none is asked for.
  std::string error;
  EXPECT_EQ(plat::Notify({{"Reminder", "Dentist"}}, error), plat::kNoNotificationService);
  EXPECT_NE(error.find("no session bus"), std::string::npos) << error;

  plat::HoldOffBusLaunch();
  plat::HoldOffBusLaunch();  // nested, as the window's video and sound starts may be
  EXPECT_NE(Address(), "(unset)");
  EXPECT_FALSE(plat::SessionBusKnown());
  plat::LetBusBe();
  EXPECT_NE(Address(), "(unset)");
  plat::LetBusBe();
  EXPECT_EQ(Address(), "(unset)");  // programs started later never see it
  plat::LetBusBe();                 // one too many changes nothing
  EXPECT_EQ(Address(), "(unset)");

  // A bus in the runtime directory, or one the session names, is left alone.
  const std::string socketPath = dir.path() + "/bus";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_TRUE(plat::SessionBusKnown());
  plat::HoldOffBusLaunch();
  EXPECT_EQ(Address(), "(unset)");
  plat::LetBusBe();
  close(fd);
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath);
  EXPECT_TRUE(plat::SessionBusKnown());
  plat::HoldOffBusLaunch();
  EXPECT_EQ(Address(), "unix:path=" + socketPath);
  plat::LetBusBe();
  EXPECT_EQ(Address(), "unix:path=" + socketPath);
}

}  // namespace
