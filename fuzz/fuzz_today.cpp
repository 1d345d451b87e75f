// dkward --today over any data files: the input is cut into HAPPOINT.DAT,
// HDAILY.DAT, HREMIND.DAT, Hnote.dat and DKWARD.cfg (the first four bytes give
// the first four lengths, in 256ths of what is left) in a scratch directory,
// and the day's summary is made and formatted. It reads and never writes.
#include <unistd.h>

#include <cstdio>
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
    char tmpl[] = "/tmp/dkfuzz-today-XXXXXX";
    return mkdtemp(tmpl) != nullptr && chdir(tmpl) == 0;
  }();
  if (!entered || size < 4) return 0;
  const char* const names[] = {"HAPPOINT.DAT", "HDAILY.DAT", "HREMIND.DAT", "Hnote.dat", "DKWARD.cfg"};
  const std::uint8_t* at = data + 4;
  std::size_t left = size - 4;
  for (int i = 0; i < 5; ++i) {
    const std::size_t n = i < 4 ? left * data[i] / 256 : left;
    Put(names[i], at, n);
    at += n;
    left -= n;
  }
  exchange::FormatSummary(exchange::SummariseDay(2026, 3, 7));
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("today", FuzzToday)
