// The dialler: "AT", the dial command and a carriage return to the modem on
// the configured serial port, then a box until the user has picked up.
#include "phonebook/dialer.h"

#include <cstring>

#include "phonebook/phoneview.h"
#include "platform/devices/serial.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"

namespace phonebook {

namespace {

// What a number dials: digits, * # + and the pause, and the modifiers W P T;
// the formatting characters pass through to the modem, which skips them.
constexpr const char* kDialChars = "0123456789*#+,WwPpTt";
constexpr const char* kFormatChars = "()-./";
constexpr std::size_t kCommandCapacity = 80;

// The box over the card: what is dialled, or that the field holds nothing to dial.
void DrawDialBox(const std::string& number) {
  ui::FillBox(98, 98, 552, 202, 0, 0, 1);
  ui::FillBox(100, 100, 550, 200, 0, 8, 1);
  ui::FillBox(190, 115, 450, 130, 0, 4, 1);
  ui::SetColor(0);
  ui::Rectangle(190, 115, 450, 130);
  ui::SetColor(14);
  if (number.empty()) {
    ui::OutTextXY(200, 120, "   NO NUMBER TO DIAL");
    ui::SetColor(7);
    ui::OutTextXY(110, 180, "                   PRESS ANY KEY");
    return;
  }
  ui::OutTextXY(200, 120, "    DIALING ");
  ui::OutTextXY(330, 120, number);
  ui::SetColor(7);
  ui::OutTextXY(110, 140, "          PICK UP THE PHONE WHEN IT IS DONE ");
  ui::OutTextXY(110, 150, "          DIALING AND YOU HEAR IT RINGING.");
  ui::OutTextXY(110, 180, "                 THEN PRESS ANY KEY");
}

}  // namespace

std::string DialNumber(const std::string& field) {
  std::string number;
  bool digits = false;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c == '\0' || (std::strchr(kDialChars, c) == nullptr && std::strchr(kFormatChars, c) == nullptr)) break;
    number += c;
    digits = digits || (c >= '0' && c <= '9') || c == '*' || c == '#';
  }
  return digits ? number : std::string();
}

void DialPhoneRecord() {
  const state::SettingsRecord& s = state::Settings;
  const std::string field = FieldText(phoneRecord, s.phoneKind == 1 ? 4 : 2);
  const std::string number = DialNumber(field);
  if (number.empty()) {  // nothing to dial: the modem stays on hook
    DrawDialBox(number);
    ui::WaitEvent();
    ui::ClearKeyAndButtons();
    return;
  }
  std::string command = s.dialMode == 0 ? "DT" + number : (s.dialMode == 1 ? "DP" + number : number);
  if (command.size() > kCommandCapacity) command.resize(kCommandCapacity);

  const int port = s.serialPort;
  plat::SerialOpen(port);
  plat::SerialSetLine(port, plat::kSerialBitRate, 4);  // 1200 bit/s
  plat::SerialSetLine(port, plat::kSerialParity, 0);
  plat::SerialSetLine(port, plat::kSerialDataBits, 3);  // 8 bits
  plat::SerialSetLine(port, plat::kSerialStopBits, 0);  // 1 stop bit
  plat::SerialFlushReceive(port);
  plat::SerialSendModemCommand(port, command);

  DrawDialBox(number);
  ui::WaitEvent();
  ui::ClearKeyAndButtons();  // the scan code goes on: Down moves the field bar
  plat::SerialClose(port);
}

}  // namespace phonebook
