// dkward --today: the day's summary on standard output or as notifications.
#pragma once
#include <cstdio>
#include <string>

namespace exchange {

struct TodayRequest {
  std::string date;     // YYYY-MM-DD, empty for today
  bool notify = false;
  bool quiet = false;   // no "Nothing today." line for an empty day
};

// Works in the current directory. Exit code: 0 done; 1 none of the data
// files is there, or no notification service (with notify); 2 a bad date.
int RunToday(const TodayRequest& request, std::FILE* out, std::FILE* err);

// dkward's command line when it holds --today: --today [--notify] [--quiet]
// [--date YYYY-MM-DD] [--data-dir DIR | --home]; anything else is a usage
// error (2). The data directory named is never made.
int TodayMain(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace exchange
