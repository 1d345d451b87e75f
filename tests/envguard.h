// Sets environment variables for one test and puts the old values back.
#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/host/settings.h"

namespace dktest {

class EnvGuard {
 public:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// LPT1 is a file target that cannot be opened, whatever printers the machine
// has, for one test; the platform settings are read again on both ends.
class PrinterNotReady {
 public:
  PrinterNotReady() {
    env_.Set("DKWARD_PLATFORM_CONF", "/nonexistent/platform.conf");
    env_.Set("DKWARD_LPT1", "file:/nonexistent/lpt1");
    plat::ReloadConfig();
  }

 private:
  struct Reload {
    ~Reload() { plat::ReloadConfig(); }
  } reload_;  // destroyed after env_ has put the variables back
  EnvGuard env_;
};

}  // namespace dktest
