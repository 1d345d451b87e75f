// The phone book on a business file of 100,000 cards (about 120 MB): the
// applet opened, and each command after the opening, run through the real
// command loop from a script. A command's own cost is its figure minus
// BM_PhoneOpen's. maxRssMB is the process's peak resident memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "phonebook/phonebook.h"
#include "phonebook_gen.h"
#include "platform/headless/headless.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kCards = 100000;

// One file for every benchmark of the run, in a scratch directory.
class PhoneFile {
 public:
  PhoneFile() {
    std::string tmpl = (fs::temp_directory_path() / "dkbench-phone-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    dkbench::GeneratePhoneFile(dir_ + "/HBPHONE.dat", kCards);
  }
  ~PhoneFile() { fs::remove_all(dir_); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

const PhoneFile& File() {
  static PhoneFile file;
  return file;
}

// The colours and kind of a new configuration file.
void DefaultSettings() {
  state::SettingsRecord& s = state::Settings;
  s = state::SettingsRecord{};
  s.serialPort = 1;
  s.backPattern = 11;
  s.backColour = 2;
  s.panelFill = 7;
  s.titleColour = 7;
  s.barColour = 8;
  s.phoneKind = 1;
  s.printerOption = 1;
  s.paletteTwo = 17;
  state::activePattern = 11;
}

double MaxRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Step {
  std::uint8_t ch, scan;
};

// Runs the applet on the steps, then Esc.
void RunPhoneBook(benchmark::State& state, const std::vector<Step>& steps) {
  fs::current_path(File().dir());
  plat::headless::Reset();
  DefaultSettings();
  ui::InitGraphics();
  for (auto _ : state) {
    state.PauseTiming();
    for (const Step& s : steps) plat::headless::PushKey(s.ch, s.scan);
    plat::headless::PushKey(27, 1);
    state.ResumeTiming();
    phonebook::RunPhoneBook();
  }
  state.counters["maxRssMB"] = MaxRssMb();
  ui::CloseGraphics();
}

const Step kEsc{27, 1};

void BM_PhoneOpen(benchmark::State& state) { RunPhoneBook(state, {}); }
BENCHMARK(BM_PhoneOpen)->Unit(benchmark::kMillisecond);

void BM_PhoneEnd(benchmark::State& state) { RunPhoneBook(state, {{0, ui::kScanEnd}}); }
BENCHMARK(BM_PhoneEnd)->Unit(benchmark::kMillisecond);

void BM_PhoneEndPgDn(benchmark::State& state) { RunPhoneBook(state, {{0, ui::kScanEnd}, {0, ui::kScanPgDn}}); }
BENCHMARK(BM_PhoneEndPgDn)->Unit(benchmark::kMillisecond);

// Half the cards match "con"; the browse shows the first and Esc ends it.
void BM_PhoneFindMany(benchmark::State& state) {
  RunPhoneBook(state, {{'f', 33}, {'c', 46}, {'o', 24}, {'n', 49}, {13, 28}, kEsc});
  if (phonebook::phoneIndex != 0) state.SkipWithError("the first match is not current");
}
BENCHMARK(BM_PhoneFindMany)->Unit(benchmark::kMillisecond);

void BM_PhoneFindNone(benchmark::State& state) {
  RunPhoneBook(state, {{'f', 33}, {'z', 44}, {'z', 44}, {'z', 44}, {13, 28}});
}
BENCHMARK(BM_PhoneFindNone)->Unit(benchmark::kMillisecond);

// The first card copied over the last one.
void BM_PhoneMove(benchmark::State& state) {
  std::vector<Step> steps = {{'m', 50}};
  for (char c : std::to_string(kCards)) steps.push_back({static_cast<std::uint8_t>(c), 0});
  steps.push_back({13, 28});
  steps.push_back({'y', 21});
  RunPhoneBook(state, steps);
}
BENCHMARK(BM_PhoneMove)->Unit(benchmark::kMillisecond);

// The last card emptied (the same card every time).
void BM_PhoneDelete(benchmark::State& state) {
  RunPhoneBook(state, {{0, ui::kScanEnd}, {'d', 32}, {'y', 21}});
}
BENCHMARK(BM_PhoneDelete)->Unit(benchmark::kMillisecond);

}  // namespace
