// Placeholder until the daily file lands.
#include "planner/dailyrec.h"

namespace planner {
DailyRecord dailyRecord{};
std::uint32_t dailyCount = 0;
// The length byte can say up to 255 while only 80 characters are stored, so it is capped before
// the copy: a length of 200 yields 80 characters, 0 an empty string.
std::string Text(const DailyText& t) { return std::string(reinterpret_cast<const char*>(t.chars), t.length > 80 ? 80 : t.length); }
void SetText(DailyText&, const std::string&) {}
void EncodeDaily(const DailyRecord&, std::uint8_t*) {}
void DecodeDaily(const std::uint8_t*, DailyRecord&) {}
void OpenDailyFile(const std::string&) {}
void CountDailyRecords() {}
void ReadDaily(std::uint32_t) {}
void WriteDaily(std::uint32_t) {}
void AppendDaily() {}
void CloseDailyFile() {}
}  // namespace planner
