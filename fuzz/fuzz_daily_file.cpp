// HDAILY.DAT, of any length, as the planner and the calendar read it; the
// input is a key script and the file's bytes.
#include "calendar/calendar.h"
#include "planner/planner.h"
#include "target.h"
#include "world.h"

namespace {

int FuzzDailyFile(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool calendarFirst = (data[0] & 1) != 0;
  const dkfuzz::Split in = dkfuzz::SplitInput(data + 1, size - 1, 48);
  dkfuzz::FreshRun();
  dkfuzz::PutFile("HDAILY.dat", in.rest, in.restSize);
  dkfuzz::PushScript(in.script, in.scriptSize);
  dkfuzz::Guarded([&] {
    if (calendarFirst) {
      calendar::RunCalendar();
    } else {
      planner::FindTodayPlanner();
      planner::RunDailyPlanner();
    }
  });
  dkfuzz::RestoreFile("HDAILY.dat");
  dkfuzz::RestoreFile("HAPPOINT.dat");
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("daily_file", FuzzDailyFile)
