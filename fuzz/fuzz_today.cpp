// dkward --today over any data files: the input is cut into HAPPOINT.DAT,
// HDAILY.DAT, HREMIND.DAT, Hnote.dat and DKWARD.cfg (the first eight bytes give
// the first four lengths, two bytes each, low byte first) in a scratch
// directory, and the day's summary is made and formatted. It reads and never
// writes. The target works in that directory: give the fuzzer absolute paths.
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "exchange/today.h"
#include "target.h"

namespace {

void Put(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

int FuzzToday(const std::uint8_t* data, std::size_t size) {
  static const bool entered = [] {
    static char dir[] = "/tmp/dkfuzz-today-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return false;
    std::atexit([] {
      for (const char* name : {"HAPPOINT.DAT", "HDAILY.DAT", "HREMIND.DAT", "Hnote.dat", "DKWARD.cfg"}) unlink(name);
      rmdir(dir);
    });
    return true;
  }();
  if (!entered || size < 8) return 0;
  const char* const names[] = {"HAPPOINT.DAT", "HDAILY.DAT", "HREMIND.DAT", "Hnote.dat", "DKWARD.cfg"};
  const std::uint8_t* at = data + 8;
  std::size_t left = size - 8;
  for (int i = 0; i < 5; ++i) {
    const std::size_t n = i < 4 ? std::min<std::size_t>(data[2 * i] | data[2 * i + 1] << 8, left) : left;
    Put(names[i], at, n);
    at += n;
    left -= n;
  }
  exchange::FormatSummary(exchange::SummariseDay(2026, 3, 7));
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("today", FuzzToday)
