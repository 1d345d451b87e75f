// Placeholder until the record channel lands.
#include "platform/files.h"

namespace plat {
// Each failing call overwrites the status before it, so IoResult reports the latest failure alone.
int ioStatus = 0;
// Reading clears the status: after a failed ChannelOpen the first call gives 2 and the next gives
// 0.
int IoResult() { int r = ioStatus; ioStatus = 0; return r; }
std::string ResolveName(const std::string& name) { return name; }
void ChannelOpen(RecordChannel&, const std::string&) { ioStatus = 2; }
std::uint32_t ChannelCount(RecordChannel&) { ioStatus = 103; return 0; }
bool ChannelRead(RecordChannel&, std::uint32_t, std::uint8_t*) { ioStatus = 103; return false; }
void ChannelWrite(RecordChannel&, std::uint32_t, const std::uint8_t*) {}
void ChannelAppend(RecordChannel&, const std::uint8_t*) { ioStatus = 103; }
void ChannelClose(RecordChannel&) {}
bool ReadWholeFile(const std::string&, std::string&, std::size_t) { return false; }
bool FileExists(const std::string&) { return false; }
}  // namespace plat
