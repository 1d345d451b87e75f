// The --today command: read the day, print it or notify it.
#include "exchange/today_run.h"

#include <charconv>
#include <vector>

#include "exchange/today.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/notify.h"

namespace exchange {

namespace {

bool Number(const std::string& text, std::size_t from, std::size_t length, int& value) {
  const char* first = text.data() + from;
  const char* last = first + length;
  for (const char* p = first; p < last; ++p)
    if (*p < '0' || *p > '9') return false;
  return std::from_chars(first, last, value).ec == std::errc{};
}

std::vector<plat::Notification> AsNotifications(const DaySummary& s) {
  std::vector<plat::Notification> items;
  for (const DaySummary::Section& section : s.sections) {
    std::string body;
    for (const std::string& line : section.lines) body += (body.empty() ? "" : "\n") + line;
    items.push_back({section.title, body});
  }
  return items;
}

}  // namespace

bool ParseIsoDate(const std::string& text, int& year, int& month, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!Number(text, 0, 4, year) || !Number(text, 5, 2, month) || !Number(text, 8, 2, day)) return false;
  if (month < 1 || month > 12 || day < 1) return false;
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

int RunToday(const TodayRequest& request, std::FILE* out, std::FILE* err) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (request.date.empty()) {
    const plat::DosDate d = plat::GetDate();
    year = d.year;
    month = d.month;
    day = d.day;
  } else if (!ParseIsoDate(request.date, year, month, day)) {
    std::fprintf(err, "dkward: --date wants a date of the form YYYY-MM-DD, not \"%s\"\n", request.date.c_str());
    return 2;
  }
  if (!request.dataDir.empty() && !plat::ChangeDirectory(request.dataDir)) {
    std::fprintf(err, "dkward: cannot enter the data directory %s\n", request.dataDir.c_str());
    return 2;
  }
  const DaySummary summary = SummariseDay(year, month, day);
  for (const std::string& problem : summary.problems) std::fprintf(err, "dkward: %s\n", problem.c_str());
  if (!request.notify) {
    const std::string text = FormatSummary(summary);
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
  }
  std::string error;
  const int result = plat::Notify(AsNotifications(summary), error);
  if (result == plat::kNoNotificationService) {
    std::fprintf(err, "dkward: %s\n", error.c_str());
    return 1;
  }
  if (result != 0) std::fprintf(err, "dkward: a notification could not be shown: %s\n", error.c_str());
  return 0;
}

int TodayMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  TodayRequest request;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& into) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        into = arg.substr(eq + 1);
        return true;
      }
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--today") continue;
    if (arg == "--notify") {
      request.notify = true;
    } else if (arg == "--date" || arg.rfind("--date=", 0) == 0) {
      if (!value(request.date)) {
        std::fprintf(err, "dkward: --date needs a date\n");
        return 2;
      }
    } else if (arg == "--data-dir" || arg.rfind("--data-dir=", 0) == 0) {
      if (!value(request.dataDir)) {
        std::fprintf(err, "dkward: --data-dir needs a directory\n");
        return 2;
      }
    } else {
      std::fprintf(err, "dkward: unknown option or argument with --today: %s\n", arg.c_str());
      return 2;
    }
  }
  return RunToday(request, out, err);
}

}  // namespace exchange
