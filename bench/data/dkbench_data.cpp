// Makes the data of the whole-process benchmarks in a directory:
//   dkbench-data calendar DIR DAYS   day notes and planners of DAYS days from 1980 on
//   dkbench-data phone DIR CARDS     a phone file of CARDS business cards
// The other data files come from the data-file creator, run afterwards.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "calendar_fixtures.h"
#include "phonebook_gen.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: dkbench-data calendar|phone DIR COUNT\n");
    return 2;
  }
  const std::string what = argv[1];
  const long count = std::strtol(argv[3], nullptr, 10);
  std::filesystem::create_directories(argv[2]);
  std::filesystem::current_path(argv[2]);
  if (what == "calendar") {
    calbench::WriteYearsOfRecords(static_cast<int>(count));
  } else if (what == "phone") {
    dkbench::GeneratePhoneFile("HBPHONE.dat", static_cast<std::uint32_t>(count));
  } else {
    std::fprintf(stderr, "dkbench-data: %s: neither calendar nor phone\n", argv[1]);
    return 2;
  }
  return 0;
}
