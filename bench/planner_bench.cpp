// The planner's searches and the making of a day's record over a
// hundred years of planners: 36,500 records in HDAILY.DAT, made by the
// generator below in a scratch directory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "planner/planner.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "ui/widgets.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlanners = 36500;

// The day key of the day `offset` days after 10 March 1994.
std::string KeyAfterStart(int offset) {
  std::tm t{};
  t.tm_year = 94;
  t.tm_mon = 2;
  t.tm_mday = 10 + offset;
  t.tm_hour = 12;
  std::mktime(&t);
  const std::string year = std::to_string(1900 + t.tm_year);
  return std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" + year.substr(2);
}

// Writes HDAILY.DAT with `count` planners, one per day from 10 March 1994 on,
// each with three rows filled; `last`, when given, replaces the final heading.
void GenerateDailyFile(const std::string& path, int count, const std::string& last = {}) {
  std::string bytes(static_cast<std::size_t>(count) * planner::kDailyRecordSize, '\0');
  planner::DailyRecord r{};
  for (int i = 0; i < count; ++i) {
    planner::SetText(r.heading, i == count - 1 && !last.empty() ? last : KeyAfterStart(i));
    planner::SetText(r.lines[0], "Breakfast with the team " + std::to_string(i));
    planner::SetText(r.lines[6], "Lunch");
    planner::SetText(r.lines[12], "Call home");
    planner::EncodeDaily(r, reinterpret_cast<std::uint8_t*>(bytes.data()) + static_cast<std::size_t>(i) * planner::kDailyRecordSize);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory that is the current directory while a benchmark runs.
class Scratch {
 public:
  Scratch() : previous_(fs::current_path()) {
    std::string tmpl = (fs::temp_directory_path() / "dkbench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
    fs::current_path(path_);
    plat::headless::Reset();
    ui::currentDate = ui::CurrentDate{1994, 3, 9, 3};
    planner::todayKey = "3/9/94";
  }
  ~Scratch() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }

 private:
  fs::path previous_;
  fs::path path_;
};

void Count() {
  planner::OpenDailyFile(planner::kDailyFile);
  planner::CountDailyRecords();
  planner::CloseDailyFile();
}

// Daily on the main screen: count, then the today search. Argument 0: no
// planner for today, so every record is read; 1: today's is the last record.
void BM_TodaySearch(benchmark::State& state) {
  Scratch scratch;
  const bool last = state.range(0) == 1;
  GenerateDailyFile("HDAILY.DAT", kPlanners, last ? "3/9/94" : "");
  for (auto _ : state) {
    Count();
    planner::plannerFound = 0;
    planner::plannerRecord = 0;
    planner::FindTodayPlanner();
    if (planner::plannerFound != (last ? planner::kFoundDay : planner::kFoundNone)) state.SkipWithError("wrong search result");
  }
}
BENCHMARK(BM_TodaySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The calendar's view of a day whose planner is the last record.
void BM_DaySearchLastRecord(benchmark::State& state) {
  Scratch scratch;
  GenerateDailyFile("HDAILY.DAT", kPlanners, "3/9/94");
  for (auto _ : state) {
    Count();
    planner::plannerFound = 0;
    planner::plannerRecord = 0;
    planner::FindDayPlanner();
    if (planner::plannerFound != planner::kFoundDay) state.SkipWithError("the day's planner not found");
  }
}
BENCHMARK(BM_DaySearchLastRecord)->Unit(benchmark::kMillisecond);

// A new planner with no free record left: the free search reads every
// record, then the record is added at the end.
void BM_MakeDayPlannerAtTheEnd(benchmark::State& state) {
  Scratch scratch;
  GenerateDailyFile("HDAILY.DAT", kPlanners);
  for (auto _ : state) {
    Count();
    planner::MakeDayPlanner();
    benchmark::DoNotOptimize(planner::plannerRecord);
  }
}
BENCHMARK(BM_MakeDayPlannerAtTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
