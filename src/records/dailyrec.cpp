// The daily record and the one program-wide channel for the daily file.
#include "records/dailyrec.h"

#include <cstring>

#include "platform/host/files.h"

namespace planner {

// Converts a day's planner between its struct and its 1458-byte file form, and moves it through
// one shared channel. ReadDaily fills the global dailyRecord, while WriteDaily and AppendDaily
// send out whatever it holds, so callers set it first. OpenDailyFile comes before the other
// channel calls. dailyCount changes only in CountDailyRecords, so an append does not raise it.
DailyRecord dailyRecord{};
std::uint32_t dailyCount = 0;

namespace {
constexpr int kTextCapacity = 80;
constexpr int kTextSize = 1 + kTextCapacity;

std::string DailyTextOf(const std::uint8_t* bytes);
plat::RecordChannel dailyChannel{-1, kDailyRecordSize, "OpenDailyFile", DailyTextOf};

// Copies all 80 characters whatever the length, so bytes beyond the text survive a read followed
// by a write.
void EncodeText(const DailyText& t, std::uint8_t* out) {
  out[0] = t.length;
  std::memcpy(out + 1, t.chars, kTextCapacity);
}

void DecodeText(const std::uint8_t* in, DailyText& t) {
  t.length = in[0];
  std::memcpy(t.chars, in + 1, kTextCapacity);
}
// 81 bytes for each of 18 texts, the heading and 17 lines, make 1458.
static_assert(kTextSize * (1 + kDailyLines) == kDailyRecordSize);

// A day's planner for a rescue file: its day, then its rows by number.
std::string DailyTextOf(const std::uint8_t* bytes) {
  DailyRecord r;
  DecodeDaily(bytes, r);
  std::string text = Text(r.heading) + "\n";
  for (int i = 0; i < kDailyLines; ++i)
    if (r.lines[i].length > 0) text += std::to_string(i + 1) + ": " + Text(r.lines[i]) + "\n";
  return text;
}
}  // namespace

std::string Text(const DailyText& t) {
  // The length byte comes from the file and can be as high as 255; the cap keeps the read inside
  // chars.
  const int length = t.length > kTextCapacity ? kTextCapacity : t.length;
  return std::string(reinterpret_cast<const char*>(t.chars), static_cast<std::size_t>(length));
}

// Cuts a longer value at 80 bytes. Bytes beyond the new length keep their old contents.
void SetText(DailyText& t, const std::string& value) {
  const std::size_t length = value.size() > kTextCapacity ? kTextCapacity : value.size();
  t.length = static_cast<std::uint8_t>(length);
  std::memcpy(t.chars, value.data(), length);
}

void EncodeDaily(const DailyRecord& r, std::uint8_t* out) {
  EncodeText(r.heading, out);
  for (int i = 0; i < kDailyLines; ++i) EncodeText(r.lines[i], out + kTextSize * (i + 1));
}

void DecodeDaily(const std::uint8_t* in, DailyRecord& r) {
  DecodeText(in, r.heading);
  for (int i = 0; i < kDailyLines; ++i) DecodeText(in + kTextSize * (i + 1), r.lines[i]);
}

void OpenDailyFile(const std::string& name) {
  dailyChannel.place = "OpenDailyFile";
  plat::ChannelOpen(dailyChannel, name);
}

void CountDailyRecords() { dailyCount = plat::ChannelCount(dailyChannel); }

void ReadDaily(std::uint32_t n) {
  std::uint8_t bytes[kDailyRecordSize];
  // A failed read leaves dailyRecord as it was.
  if (plat::ChannelRead(dailyChannel, n, bytes)) DecodeDaily(bytes, dailyRecord);
}

void WriteDaily(std::uint32_t n) {
  std::uint8_t bytes[kDailyRecordSize];
  EncodeDaily(dailyRecord, bytes);
  dailyChannel.place = "WriteDaily";
  plat::ChannelWrite(dailyChannel, n, bytes);
}

void AppendDaily() {
  std::uint8_t bytes[kDailyRecordSize];
  EncodeDaily(dailyRecord, bytes);
  dailyChannel.place = "AppendDaily";
  plat::ChannelAppend(dailyChannel, bytes);
}

void CloseDailyFile() { plat::ChannelClose(dailyChannel); }

}  // namespace planner
