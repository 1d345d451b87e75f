// The calendar with a century of notes and planners: 36,500 records in each
// of HAPPOINT.DAT (58 MB) and HDAILY.DAT (53 MB), measured in process on the
// headless back end; argument 0 gives the two-record files of a new
// installation instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "calendar/calendar.h"
#include "calendar/daynote.h"
#include "calendar/grid.h"
#include "calendar/links.h"
#include "calendar_fixtures.h"
#include "platform/core/clock.h"
#include "platform/core/exitcode.h"
#include "platform/headless/headless.h"
#include "records/keylists.h"
#include "records/noterec.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/widgets.h"

namespace {

// 100 years of days from 1 January 1980 end on 6 December 2079; the key of
// 20 December 2079 (12/20/79) belongs to no record.
constexpr int kCentury = 36500;

void Screen() {
  plat::headless::Reset();
  ui::InitGraphics();
  state::LoadSettings();
  state::RefreshActivePattern();
  ui::mousePresent = 1;
}

void ResidentMb(benchmark::State& state) {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  state.counters["maxRssMB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}

class Files : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State& state) override {
    dir = calbench::MakeYearsOfRecords(static_cast<int>(state.range(0)));
    Screen();
    plat::headless::SetHostDate(2079, 12, 20);
    calendar::LoadNoteKeys();
    calendar::LoadPlannerKeys();
  }
  void TearDown(benchmark::State& state) override {
    ResidentMb(state);
    calbench::RemoveFixture(dir);
  }
  std::string dir;
};

BENCHMARK_DEFINE_F(Files, StartupKeyLists)(benchmark::State& state) {
  for (auto _ : state) {
    calendar::LoadNoteKeys();
    calendar::LoadPlannerKeys();
  }
}

BENCHMARK_DEFINE_F(Files, EnterCalendar)(benchmark::State& state) {
  for (auto _ : state) {
    calendar::LoadNoteKeys();
    calendar::LoadPlannerKeys();
    plat::headless::PushKey(27, 1);
    calendar::RunCalendar();
  }
}

void Move(std::uint8_t scan) {
  ui::EventState = ui::EventRecord{};
  ui::EventState.extKey = scan;
  calendar::MoveByEvent();
}

BENCHMARK_DEFINE_F(Files, DayMove)(benchmark::State& state) {
  bool right = true;
  for (auto _ : state) {
    Move(right ? ui::kScanRight : ui::kScanLeft);
    right = !right;
  }
}

BENCHMARK_DEFINE_F(Files, MonthMove)(benchmark::State& state) {
  bool down = true;
  for (auto _ : state) {
    Move(down ? ui::kScanPgDn : ui::kScanPgUp);
    down = !down;
  }
}

void Count() {
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  notes::CloseNoteFile();
}

// Add on the empty day (the editor left at once), then Delete, which frees
// the record for the next Add; each is timed on its own.
BENCHMARK_DEFINE_F(Files, AddOnAnEmptyDay)(benchmark::State& state) {
  plat::SetDate(2079, 12, 20);
  ui::ReadCurrentDate();
  Count();
  for (auto _ : state) {
    plat::headless::PushKey(27, 1);
    calendar::AddDayNote();
    Count();
    state.PauseTiming();
    calendar::DeleteDayNote();
    calendar::RefreshCalendar();
    state.ResumeTiming();
  }
}

BENCHMARK_DEFINE_F(Files, Delete)(benchmark::State& state) {
  plat::SetDate(2079, 12, 20);
  ui::ReadCurrentDate();
  Count();
  for (auto _ : state) {
    state.PauseTiming();
    plat::headless::PushKey(27, 1);
    calendar::AddDayNote();
    Count();
    state.ResumeTiming();
    plat::headless::PushKey('y', 21);
    calendar::AskDeleteDayNote();
  }
}

// The planner keys: Space on the day of the last record (the planner left at
// once), Alt+A on the empty day (a record added at the end) and Alt+D there.
BENCHMARK_DEFINE_F(Files, OpenDayPlanner)(benchmark::State& state) {
  plat::SetDate(state.range(0) == kCentury ? 2079 : 1980, 12, 6);
  ui::ReadCurrentDate();
  for (auto _ : state) {
    plat::headless::PushKey(27, 1);
    calendar::ViewDayPlanner();
  }
}

BENCHMARK_DEFINE_F(Files, MakeDayPlanner)(benchmark::State& state) {
  plat::SetDate(2079, 12, 20);
  ui::ReadCurrentDate();
  for (auto _ : state) {
    plat::headless::PushKey(27, 1);
    calendar::AddDayPlanner();
    state.PauseTiming();
    plat::headless::PushKey('y', 21);
    calendar::DeleteDayPlanner();
    state.ResumeTiming();
  }
}

BENCHMARK_DEFINE_F(Files, DeleteDayPlanner)(benchmark::State& state) {
  plat::SetDate(2079, 12, 20);
  ui::ReadCurrentDate();
  for (auto _ : state) {
    state.PauseTiming();
    plat::headless::PushKey(27, 1);
    calendar::AddDayPlanner();
    state.ResumeTiming();
    plat::headless::PushKey('y', 21);
    calendar::DeleteDayPlanner();
  }
}

// From the start of the program to the main screen's first wait: the
// data-file check, the key lists, the three alerts and the main screen.
BENCHMARK_DEFINE_F(Files, StartupToMainScreen)(benchmark::State& state) {
  for (auto _ : state) {
    plat::headless::Reset();
    plat::headless::SetHostDate(2079, 12, 20);
    plat::headless::SetDryLimit(0);
    try {
      shell::RunDkward();
    } catch (const plat::ExitRequest&) {
    }
  }
}

constexpr int kNewFiles = 0;  // the two free records of a new installation
#define CALENDAR_BENCH(name)                                                         \
  BENCHMARK_REGISTER_F(Files, name)->Arg(kCentury)->Arg(kNewFiles)->Unit(benchmark::kMillisecond)
CALENDAR_BENCH(StartupKeyLists);
CALENDAR_BENCH(EnterCalendar);
CALENDAR_BENCH(DayMove);
CALENDAR_BENCH(MonthMove);
CALENDAR_BENCH(AddOnAnEmptyDay);
CALENDAR_BENCH(Delete);
CALENDAR_BENCH(OpenDayPlanner);
CALENDAR_BENCH(MakeDayPlanner);
CALENDAR_BENCH(DeleteDayPlanner);
CALENDAR_BENCH(StartupToMainScreen);

}  // namespace
