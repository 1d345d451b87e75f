// dkward --alarms: what is due now, as desktop notifications or printed,
// each announced once.
#pragma once
#include <cstdio>
#include <string>

namespace exchange {

struct AlarmsRequest {
  std::string now;  // YYYY-MM-DDTHH:MM, empty for the host's clock
  bool print = false;
};

// The file of the state directory that remembers what was announced.
inline constexpr const char* kAnnouncedFile = "announced";

// Works in the current directory. Exit code: 0 done; 1 no notification
// service, or what was announced could not be remembered; 2 a bad --now.
int RunAlarms(const AlarmsRequest& request, std::FILE* out, std::FILE* err);

// dkward's command line when it holds --alarms: --alarms [--print]
// [--now YYYY-MM-DDTHH:MM] [--data-dir DIR | --home].
int AlarmsMain(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace exchange
