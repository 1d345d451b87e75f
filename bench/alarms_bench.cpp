// dkward --alarms --print over a hundred years of planners and day notes
// (36,525 of each, from 1 January 1980): the run of every minute, with
// nothing new to announce, on a day in the middle of the file and on its
// last day (every record read to find the next day's); the same while the
// file changes between runs (read whole every time); and the run that
// announces, with the state file written, and with the day's note.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <chrono>

#include "calendar_fixtures.h"
#include "exchange/alarms_run.h"
#include "platform/host/settings.h"

namespace {

constexpr int kDays = 36525;

class Fixture {
 public:
  explicit Fixture(const char* settings) {
    dir_ = calbench::MakeYearsOfRecords(kDays);
    setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    setenv("DKWARD_PLATFORM_CONF", (dir_ + "/platform.conf").c_str(), 1);
    std::FILE* f = std::fopen((dir_ + "/platform.conf").c_str(), "w");
    std::fputs(settings, f);
    std::fclose(f);
    plat::ReloadConfig();
    null_ = std::fopen("/dev/null", "w");
    // Files changed a moment ago are read whole at every run; the data of a
    // real day has stood for longer.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  ~Fixture() {
    std::fclose(null_);
    calbench::RemoveFixture(dir_);
    unsetenv("XDG_STATE_HOME");
    unsetenv("DKWARD_PLATFORM_CONF");
    plat::ReloadConfig();
  }
  int Run(const char* now) { return exchange::RunAlarms({now, true}, null_, null_); }
  void ForgetAnnounced() { std::filesystem::remove(dir_ + "/state/deskward/announced"); }
  void TouchPlanners() {
    std::filesystem::last_write_time(dir_ + "/HDAILY.DAT", std::filesystem::file_time_type::clock::now());
  }

 private:
  std::string dir_;
  std::FILE* null_ = nullptr;
};

// Every minute: what is due was announced at the first run.
void BM_AlarmsEveryMinute(benchmark::State& state, const char* now) {
  Fixture f("");
  f.Run(now);
  for (auto _ : state) benchmark::DoNotOptimize(f.Run(now));
}
BENCHMARK_CAPTURE(BM_AlarmsEveryMinute, middle_of_the_file, "2026-06-15T10:55")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AlarmsEveryMinute, last_day, "2079-12-31T10:55")->Unit(benchmark::kMillisecond);

// A change of the planners between the runs: the records are read again.
void BM_AlarmsAfterAChange(benchmark::State& state) {
  Fixture f("");
  f.Run("2079-12-31T10:55");
  for (auto _ : state) {
    state.PauseTiming();
    f.TouchPlanners();
    state.ResumeTiming();
    benchmark::DoNotOptimize(f.Run("2079-12-31T10:55"));
  }
}
BENCHMARK(BM_AlarmsAfterAChange)->Unit(benchmark::kMillisecond);

// The run that announces the hour and the reminders, and writes the state.
void BM_AlarmsAnnouncing(benchmark::State& state, const char* settings) {
  Fixture f(settings);
  for (auto _ : state) {
    state.PauseTiming();
    f.ForgetAnnounced();
    state.ResumeTiming();
    benchmark::DoNotOptimize(f.Run("2026-06-15T10:55"));
  }
}
BENCHMARK_CAPTURE(BM_AlarmsAnnouncing, rows_and_reminders, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AlarmsAnnouncing, with_the_note, "alarm.note = yes\n")->Unit(benchmark::kMillisecond);

}  // namespace
