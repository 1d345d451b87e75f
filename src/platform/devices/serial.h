// COM1-4: the serial ports a modem is reached through, as the PC's resident
// communications driver offered them. Every failure is silent.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Line parameters and the values the program passes for them.
enum : int {
  kSerialBitRate = 1,   // index into 110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200
  kSerialParity = 2,    // 0 none, 1 odd, 2 even
  kSerialDataBits = 3,  // 0-3 = 5-8 bits
  kSerialStopBits = 4,  // 0 = 1 stop bit, 1 = 2
};
// Modem command texts this long or longer are refused.
constexpr std::size_t kModemCommandLimit = 40;

// Opens port 1-4 on its device (platform settings com1-com4) without waiting
// for carrier and without flow control, raw, keeping the device's settings
// for the close. A port outside 1-4, or a device that is missing or not a
// terminal, opens nothing; the later calls on it do nothing.
void SerialOpen(int port);
void SerialSetLine(int port, int parameter, int value);
// Drops whatever the port has received and not read.
void SerialFlushReceive(int port);
// Sends "AT", the text and a carriage return as one block, within a bounded
// time; a text of kModemCommandLimit characters or more sends nothing.
void SerialSendModemCommand(int port, const std::string& text);
// Puts the device's own settings back and releases it.
void SerialClose(int port);

}  // namespace plat
