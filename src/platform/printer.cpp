// Placeholder until LPT1 lands.
#include "platform/printer.h"

namespace plat {
std::uint8_t PrinterStatus() { return 0x30; }
bool PrintJob(const std::string&) { return false; }
}  // namespace plat
