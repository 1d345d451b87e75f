#include "platform/run/sessionbus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace plat {

namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// No transport of that name exists, so connecting fails without trying.
constexpr const char* kNoBus = "disabled:";
int holds = 0;
bool ours = false;  // the variable is the one set here

}  // namespace

bool SessionBusKnown() {
  if (ours) return false;
  if (const char* address = std::getenv(kAddressVariable); address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st{};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void HoldOffBusLaunch() {
  if (holds++ > 0 || SessionBusKnown()) return;
  ::setenv(kAddressVariable, kNoBus, 1);
  ours = true;
}

void LetBusBe() {
  if (holds == 0 || --holds > 0) return;
  if (ours) ::unsetenv(kAddressVariable);
  ours = false;
}

}  // namespace plat
