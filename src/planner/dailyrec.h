// DailyRecord (1458 bytes) and the daily-file channel.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace planner {

constexpr int kDailyRecordSize = 1458;
constexpr int kDailyLines = 17;
// The heading of a record that holds no day's planner.
constexpr const char* kFreeDayKey = "XXX";

struct DailyText {
  std::uint8_t length;
  std::uint8_t chars[80];
};

struct DailyRecord {
  DailyText heading;
  DailyText lines[kDailyLines];
};

extern DailyRecord dailyRecord;  // the current daily record
extern std::uint32_t dailyCount;

std::string Text(const DailyText& t);
void SetText(DailyText& t, const std::string& value);

void EncodeDaily(const DailyRecord& r, std::uint8_t* out);
void DecodeDaily(const std::uint8_t* in, DailyRecord& r);

void OpenDailyFile(const std::string& name);
void CountDailyRecords();
void ReadDaily(std::uint32_t n);
void WriteDaily(std::uint32_t n);
void AppendDaily();
void CloseDailyFile();

// Reads records 0 .. dailyCount - 1 of the open daily file in order, giving
// each record's number and heading to `match`, until it holds; returns that
// record's number, and the current daily record is then that record, or the
// last one read. Returns dailyCount when no heading matches, and also when a
// read fails (ioStatus is then set and the scan ends there). Reads many
// records at a time.
using HeadingMatch = bool (*)(std::uint32_t record, std::string_view heading, const std::string& key);
std::uint32_t ScanDaily(HeadingMatch match, const std::string& key);

}  // namespace planner
