// LPT1: a command that takes each job on its standard input, a file, or a device.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Status bytes: ready is "not busy" and "selected" and nothing else; a
// target that cannot take a job reports "I/O error" (busy, not selected).
constexpr std::uint8_t kPrinterReady = 0x90;
constexpr std::uint8_t kPrinterNotReady = 0x08;

// The firmware status byte of printer port 1: 0x90 when ready.
std::uint8_t PrinterStatus();
// The status byte of a parallel port whose status register reads `raw`.
std::uint8_t PortStatusByte(int raw);
// Sends one print job of CP437 text; false when it could not be delivered.
bool PrintJob(const std::string& text);

}  // namespace plat
