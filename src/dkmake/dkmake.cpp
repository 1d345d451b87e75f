// The data-file creator. Each file is checked by name only (any letter case,
// any kind of entry, whether or not it can be opened) and is made only when
// nothing of that name exists; an existing file is never opened for writing.
#include "dkmake/dkmake.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/exitcode.h"
#include "platform/host/hostfile.h"
#include "records/dailyrec.h"
#include "records/noterec.h"
#include "records/phonerec.h"

namespace dkmake {

namespace {

// What one step writes into a new file.
enum class Content { kNotes, kPhone, kDaily, kConfig };

struct Step {
  const char* name;
  Content content;
  int records;
  const char* message;  // nullptr: none
};

constexpr const char* kDatabase = " CREATING DATABASE ";
constexpr const char* kDatabases = " CREATING DATABASES ";

constexpr Step kSteps[] = {
    {"Hnote.dat", Content::kNotes, 1, nullptr},
    {"HFACTS.DAT", Content::kNotes, 16, kDatabases},
    {"DKWARD.cfg", Content::kConfig, 0, nullptr},
    {"HBPHONE.dat", Content::kPhone, 1, kDatabase},
    {"JOURNAL.inf", Content::kNotes, 2, nullptr},
    {"INFO.inf", Content::kNotes, 2, nullptr},
    {"HPHNOTE.DAT", Content::kNotes, 1, kDatabase},
    {"HAPPOINT.dat", Content::kNotes, 2, nullptr},
    {"HREMIND.DAT", Content::kNotes, 16, kDatabases},
    {"HDAILY.dat", Content::kDaily, 2, nullptr},
    {"TODO.LST", Content::kNotes, 16, kDatabases},
};

// The default configuration, one value a line.
constexpr const char* kConfigLines[19] = {
    "1", "0", "", " ", "0", "", "11", "2", "0", "7", "0", "7", "8", "0", "4", "1", "6", "1", "17",
};

// Zero bytes for `records` records of `size` bytes each.
std::string Zeros(int size, int records) {
  return std::string(static_cast<std::size_t>(size) * static_cast<std::size_t>(records), '\0');
}

std::string InitialContent(const Step& step) {
  std::string bytes;
  switch (step.content) {
    case Content::kNotes:
      // Empty heading (length 0) and every body cell 0.
      bytes = Zeros(notes::kNoteRecordSize, step.records);
      break;
    case Content::kPhone:
      // Sixteen empty strings.
      bytes = Zeros(phonebook::kPhoneRecordSize, step.records);
      break;
    case Content::kDaily: {
      // A free day: the free key as heading, seventeen empty hour rows.
      planner::DailyRecord freeDay{};
      planner::SetText(freeDay.heading, planner::kFreeDayKey);
      std::uint8_t record[planner::kDailyRecordSize];
      planner::EncodeDaily(freeDay, record);
      for (int i = 0; i < step.records; ++i) bytes.append(reinterpret_cast<const char*>(record), sizeof record);
      break;
    }
    case Content::kConfig:
      for (const char* line : kConfigLines) {
        bytes += line;
        bytes += "\r\n";
      }
      break;
  }
  return bytes;
}

// The progress line: column 30 of row 10, no line end.
void ShowMessage(const char* message) {
  std::fputs("\x1b[10;30H", stdout);
  std::fputs(message, stdout);
  std::fflush(stdout);
}

}  // namespace

int RunDkmake(bool quiet) {
  for (const Step& step : kSteps) {
    if (!plat::FindEntryAnyCase(step.name).empty()) continue;
    if (step.message != nullptr && !quiet) ShowMessage(step.message);
    const int result = plat::CreateNewFile(step.name, InitialContent(step));
    if (result == plat::kCreateExists) continue;  // made meanwhile by someone else
    if (result != 0) plat::RuntimeError(result, step.name);
  }
  return 0;
}

const char* FirstMissingFile() {
  for (const Step& step : kSteps)
    if (plat::FindEntryAnyCase(step.name).empty()) return step.name;
  return nullptr;
}

}  // namespace dkmake
