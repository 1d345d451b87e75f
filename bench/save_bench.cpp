// What a save costs on the disk of the data directory: a note, a planner row,
// and an import of 1,000 events into an empty calendar. Each flushes its file
// to the disk once per save, so the figures depend on the disk more than on
// the processor; run them where the data lives (DK_BENCH_DIR, else the
// system's temporary directory).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ical.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "records/noterec.h"

namespace fs = std::filesystem;

namespace {

class Place {
 public:
  Place() : previous_(fs::current_path()) {
    const char* base = std::getenv("DK_BENCH_DIR");
    std::string tmpl = ((base != nullptr && *base != '\0') ? fs::path(base) : fs::temp_directory_path()) /
                       "dkbench-save-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
    fs::current_path(path_);
    plat::headless::Reset();
  }
  ~Place() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  fs::path previous_;
  std::string path_;
};

void BM_NoteSave(benchmark::State& state) {
  const Place place;
  Place::Write("HNOTE.DAT", std::string(notes::kNoteRecordSize, '\0'));
  std::uint8_t n = 0;
  for (auto _ : state) {
    notes::OpenNoteFile("HNOTE.DAT");
    notes::noteRecord.body[1] = ++n;
    notes::WriteNote(0);
    notes::CloseNoteFile();
  }
}
BENCHMARK(BM_NoteSave)->Unit(benchmark::kMillisecond);

void BM_PlannerRowSave(benchmark::State& state) {
  const Place place;
  Place::Write("HDAILY.DAT", std::string(366 * static_cast<std::size_t>(planner::kDailyRecordSize), '\0'));
  std::uint32_t n = 0;
  for (auto _ : state) {
    planner::OpenDailyFile("HDAILY.DAT");
    planner::SetText(planner::dailyRecord.lines[3], "Dentist " + std::to_string(n));
    planner::WriteDaily(n++ % 366);
    planner::CloseDailyFile();
  }
}
BENCHMARK(BM_PlannerRowSave)->Unit(benchmark::kMillisecond);

// 1,000 all-day events on 1,000 days from 1 March 2026 on.
std::string ThousandEvents() {
  std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
  for (int i = 0; i < 1000; ++i) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 1 + i;
    t.tm_hour = 12;
    std::mktime(&t);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &t);
    ics += "BEGIN:VEVENT\r\nUID:e" + std::to_string(i) + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" +
           date + "\r\nSUMMARY:Event number " + std::to_string(i) + "\r\nEND:VEVENT\r\n";
  }
  return ics + "END:VCALENDAR\r\n";
}

void BM_ImportThousandEvents(benchmark::State& state) {
  const Place place;
  const std::string ics = ThousandEvents();
  for (auto _ : state) {
    state.PauseTiming();
    Place::Write("HAPPOINT.DAT", "");
    state.ResumeTiming();
    const exchange::ImportResult r = exchange::ImportCalendar(ics, exchange::ImportOptions{});
    if (r.changes.size() != 1000) state.SkipWithError("not every event was imported");
  }
}
BENCHMARK(BM_ImportThousandEvents)->Unit(benchmark::kMillisecond);

}  // namespace
