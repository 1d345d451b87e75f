// The headless back end: an in-memory screen, a scripted queue of keys and
// clicks, a settable time of day and date, recorded tones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace plat::headless {

struct Tone {
  int hz;
  std::int64_t startMs;  // on the headless clock
  std::int64_t lengthMs;
};

// Back to a fresh state: empty queue, mouse present, 1994-03-09 10:00:00.00,
// no tones, no quit. Also makes the headless back end the active one.
void Reset();

void PushKey(std::uint8_t ch, std::uint8_t scan);
// Each character as typed on a US keyboard (scan code of its key).
void PushText(const std::string& text);
// A click: the next mouse poll sees these buttons at (x, y), the one after
// sees them released.
void PushClick(std::uint16_t buttons, int x, int y);
// Sets the time of day when the wait reaches it; the wait makes one pass.
void PushTime(int hour, int minute, int second, int hundredth);
// Sets the host's date when the wait reaches it (a midnight passing).
void PushHostDate(int year, int month, int day);

// The signal is raised when the script reaches this point.
void PushSignal(int sig);

// The script of the text screen, taken in its own order while a program runs
// there: keys typed for it, a wait until its screen shows `text`, and the
// window closed. Each key goes as the BIOS pair through the terminal.
void TypeOnTextScreen(const std::string& text);
void KeyOnTextScreen(std::uint8_t ch, std::uint8_t scan);
// A key as the window reads it for the text screen, with its modifiers.
void KeyOnTextScreen(const text::TermKey& key);
void WaitForText(const std::string& text);
void CloseWhileOnTextScreen();

void SetTime(int hour, int minute, int second, int hundredth);
void SetHostDate(int year, int month, int day);
void SetMousePresent(bool present);

std::size_t Pending();
const std::vector<Tone>& Tones();
bool MouseVisible();
// How many times the surface was shown (waits, delays, tones).
int PresentCount();

// When the script runs dry the window counts as closed: every later read
// gives Esc. After this many of those reads the run is ended with
// ExitRequest{kScriptDry}, so a test can never hang.
constexpr int kScriptDry = 99;
void SetDryLimit(int reads);

// What the serial service did with port 1-4 since Reset: open attempts, the
// device open now, closes, the line as last set (bit/s, parity 0-2, data bits
// 5-8, stop bits 1-2) and every byte written to the device.
struct SerialPortCapture {
  int opens = 0, closes = 0;
  bool deviceOpen = false;
  int bitRate = 0, parity = -1, dataBits = 0, stopBits = 0;
  std::string sent;
};
const SerialPortCapture& SerialPort(int port);

}  // namespace plat::headless
