// The --alarms command: find what is due, announce it, remember it.
#include "exchange/alarms_run.h"

#include <set>
#include <vector>

#include "exchange/alarms.h"
#include "exchange/cli.h"
#include "platform/core/clock.h"
#include "platform/core/cmdline.h"
#include "platform/devices/notify.h"
#include "platform/host/datahome.h"
#include "platform/host/settings.h"
#include "platform/host/statefile.h"

namespace exchange {

namespace {

// Far more than a week of announcements.
constexpr std::size_t kStateLimit = 4u << 20;

// The host's minute; the date is read again when midnight passed between.
AlarmMoment HostNow() {
  for (;;) {
    // Without the second reading, a date taken at 23:59 and a time taken at 00:00 would give a
    // moment almost a whole day too early.
    const plat::DosDate d = plat::GetDate();
    const plat::TimeOfDay t = plat::GetTime();
    const plat::DosDate again = plat::GetDate();
    if (d.year == again.year && d.month == again.month && d.day == again.day)
      return {d.year, d.month, d.day, t.hour, t.minute};
  }
}

std::string Printed(const std::vector<Announcement>& due) {
  std::string text;
  for (const Announcement& a : due) {
    text += a.summary + "\n";
    std::size_t from = 0;
    // An empty body prints nothing. The last line sets from to one past the size, which ends the
    // loop; a body ending in a line end still prints its final empty line.
    while (!a.body.empty() && from <= a.body.size()) {
      std::size_t end = a.body.find('\n', from);
      if (end == std::string::npos) end = a.body.size();
      text += "  " + a.body.substr(from, end - from) + "\n";
      from = end + 1;
    }
  }
  return text;
}

}  // namespace

// Announces first and remembers afterwards, so a run that breaks off between the two repeats an
// announcement rather than losing it. Returns 2 for a bad --now, 1 when there is no notification
// service or the state cannot be written, and otherwise 0.
int RunAlarms(const AlarmsRequest& request, std::FILE* out, std::FILE* err) {
  AlarmMoment now;
  if (request.now.empty()) {
    now = HostNow();
  } else if (!ParseMoment(request.now, now)) {
    std::fprintf(err, "dkward: --now wants a time of the form YYYY-MM-DDTHH:MM, not \"%s\"\n", request.now.c_str());
    return 2;
  }
  const plat::PlatformSettings& config = plat::Config();
  const AlarmSettings settings{config.alarmLead, config.alarmReminders, config.alarmNote};

  // A state that cannot be read is taken as empty: at worst something is
  // announced twice, never left out.
  std::string stateText;
  std::string error;
  if (!plat::ReadStateFile(kAnnouncedFile, stateText, kStateLimit, error))
    std::fprintf(err, "dkward: %s; starting afresh\n", error.c_str());
  // Serves twice: as the set of ids to leave out and as the start of the new state, which is how
  // old lines disappear from the file.
  std::vector<std::string> kept = KeptAnnouncements(stateText, now);
  const std::set<std::string> announced(kept.begin(), kept.end());

  const AlarmCheck check = DueAlarms(now, settings, announced);
  for (const std::string& problem : check.problems) std::fprintf(err, "dkward: %s\n", problem.c_str());
  // Printing counts as announcing: the ids are remembered below, and a later run without --print
  // does not show them.
  if (request.print) {
    const std::string text = Printed(check.due);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
  } else if (!check.due.empty()) {
    std::vector<plat::Notification> items;
    for (const Announcement& a : check.due) items.push_back({a.summary, a.body, a.critical});
    const int result = plat::Notify(items, error);
    if (result == plat::kNoNotificationService) {
      std::fprintf(err, "dkward: %s\n", error.c_str());
      // Leaves before the state is written, so the same announcements are still due at the next
      // run.
      return 1;
    }
    // Other failures only give a message; the ids are remembered all the same and not tried again.
    if (result != 0) std::fprintf(err, "dkward: a notification could not be shown: %s\n", error.c_str());
  }

  std::string updated;
  for (const std::string& line : kept) updated += line + "\n";
  for (const Announcement& a : check.due) updated += a.id + "\n";
  // Nothing new was announced and no line was dropped, so the file is left alone, as on most runs
  // of a frequent check.
  if (updated == stateText) return 0;
  if (!plat::WriteStateFile(kAnnouncedFile, updated, error)) {
    std::fprintf(err, "dkward: what was announced cannot be remembered: %s\n", error.c_str());
    // The announcements were already made; without the saved ids the next run can make them again.
    return 1;
  }
  return 0;
}

int AlarmsMain(int argc, char** argv, std::FILE* out, std::FILE* err) {
  static const plat::CmdUsage kUsage = {
      "dkward",
      "--alarms [--print] [--now YYYY-MM-DDTHH:MM] [--data-dir DIR | --home]",
      "Announces the daily planner hours that begin within the lead time, and the\n"
      "day's reminders from the set time on, as desktop notifications, each once.\n"
      "Settings (alarm.lead, alarm.reminders, alarm.note): ~/.config/deskward/platform.conf.",
      {{"alarms", 0, nullptr, "announce what is due now and open no window"},
       {"print", 0, nullptr, "print it on standard output instead"},
       {"now", 0, "YYYY-MM-DDTHH:MM", "the minute to look at instead of the clock's"},
       plat::kDataDirOption,
       plat::kHomeOption},
  };
  const plat::CmdLine line = plat::ParseCommandLine(argc, argv, kUsage);
  // Zero or more means the command line already settled the outcome, and FinishOn ends the run
  // with it.
  if (line.exitCode >= 0) return FinishOn(line, out, err);
  // Has to come before RunAlarms, because the data files are opened by bare name in the current
  // directory.
  if (!plat::EnterChosenDirectory(line, "dkward")) return 2;
  AlarmsRequest request;
  // When this is empty, RunAlarms takes the host's clock.
  request.now = line.Value("now");
  request.print = line.Has("print");
  return RunAlarms(request, out, err);
}

}  // namespace exchange
