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

}  // namespace planner
