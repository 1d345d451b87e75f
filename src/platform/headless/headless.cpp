/*
 * Stands in for keyboard, mouse, clock and speaker: the Push functions put items on one queue, and
 * the back end's methods take them from the front as the program polls, reads or waits. Its clock
 * moves with Delay and with scripted or set times, not with real time. All of this state sits in
 * one static instance, which Reset must bring back to the start before each fresh run. The text
 * screen follows a separate script, and the serial captures are filled through the serialcapture
 * functions.
 */
#include "platform/headless/headless.h"

#include <signal.h>

#include <deque>

#include "platform/core/backend_impl.h"
#include "platform/core/exitcode.h"
#include "platform/devices/serial.h"
#include "platform/devices/serial_capture.h"
#include "platform/headless/headless_text.h"
#include "platform/run/endsignals.h"
#include "platform/text/textscreen.h"

namespace plat {

namespace {

struct Item {
  enum Kind { kKey, kClick, kTime, kDate, kSignal } kind;
  BiosKey key;
  std::uint16_t buttons;
  int x, y;
  TimeOfDay time;
  int signal;
  int year, month, day;  // kDate: the host's new date
};

class Headless final : public Backend {
 public:
  std::deque<Item> queue;
  headless::TextScript textScript;
  bool quit = false;
  // Counts keyboard reads made on an empty queue. Items pushed later do not set it back; Reset
  // does.
  int dryReads = 0;
  int dryLimit = 2000;
  bool mousePresent = true;
  bool mouseVisible = false;
  std::uint16_t lastX = 0, lastY = 0;
  // The time of day at elapsedMs zero. It can go below zero after SetTimeOfDay, and HostTime folds
  // it back into a day.
  std::int64_t baseMsOfDay = 10LL * 3600 * 1000;
  std::int64_t elapsedMs = 0;
  int year = 1994, month = 3, day = 9;
  std::vector<headless::Tone> tones;
  int soundHz = 0;
  std::int64_t soundStart = 0;
  int presents = 0;
  int idleWaits = 0;

  void ApplyLeadingTimes() {
    while (!queue.empty() && queue.front().kind == Item::kTime) {
      const TimeOfDay& t = queue.front().time;
      SetTimeOfDay(t);
      queue.pop_front();
    }
  }

  // A scripted change of the host's clock: a time of day or a date.
  void ApplyClock(const Item& it) {
    if (it.kind == Item::kTime) SetTimeOfDay(it.time);
    if (it.kind == Item::kDate) {
      year = it.year;
      month = it.month;
      day = it.day;
    }
  }

  void SetTimeOfDay(const TimeOfDay& t) {
    // Takes off the delays already passed, because HostTime adds them again. With elapsedMs at
    // 5000, setting 00:00:01.00 stores 1000 - 5000 = -4000, and HostTime then gives 00:00:01.00.
    baseMsOfDay = ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.hundredth * 10 - elapsedMs;
  }

  // Signal items at the head of the queue are raised as they are reached.
  void RaiseLeadingSignals() {
    while (!queue.empty() && queue.front().kind == Item::kSignal) {
      const int sig = queue.front().signal;
      // The item leaves the queue before the signal is raised, so a handler that looks at the
      // queue does not meet it again.
      queue.pop_front();
      raise(sig);
    }
    // Asked even when no signal item was at the front.
    if (NoteEndSignal()) quit = true;
  }

  // The first dry read already sets quit. With the limit at 2000, reads 1 to 2000 return the key
  // below and read 2001 throws, which ends a program that ignores it.
  BiosKey DryKey() {
    quit = true;
    if (++dryReads > dryLimit) throw ExitRequest{headless::kScriptDry};
    return {27, 1};
  }

  // An empty queue answers true, so that a program which polls before reading goes on to ReadKey
  // and gets the key of DryKey. A click, time or date at the front answers false and holds back
  // the keys behind it until MouseState or WaitInput takes it.
  bool KeyWaiting() override {
    RaiseLeadingSignals();
    if (quit && queue.empty()) return true;
    if (queue.empty()) {
      quit = true;
      return true;
    }
    return queue.front().kind == Item::kKey;
  }

  BiosKey ReadKey() override {
    // A bare keyboard read passes over clicks and lets scripted time go by.
    RaiseLeadingSignals();
    // Clicks are dropped here, since ApplyClock does nothing for them, while times and dates take
    // effect in their order. Signals pop themselves in RaiseLeadingSignals, hence the continue
    // that skips the pop below.
    while (!queue.empty() && queue.front().kind != Item::kKey) {
      if (queue.front().kind == Item::kSignal) {
        RaiseLeadingSignals();
        continue;
      }
      ApplyClock(queue.front());
      queue.pop_front();
    }
    if (queue.empty()) return DryKey();
    BiosKey k = queue.front().key;
    queue.pop_front();
    return k;
  }

  bool MouseReset() override { return mousePresent; }
  void MouseShow() override { mouseVisible = true; }
  void MouseHide() override { mouseVisible = false; }

  // A click lasts for one poll: it is popped here, and the position stays in lastX and lastY for
  // later polls with no button down. Without a mouse the click stays queued until WaitInput or
  // ReadKey drops it.
  void MouseState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) override {
    buttons = 0;
    if (mousePresent && !queue.empty() && queue.front().kind == Item::kClick) {
      buttons = queue.front().buttons;
      lastX = static_cast<std::uint16_t>(queue.front().x);
      lastY = static_cast<std::uint16_t>(queue.front().y);
      queue.pop_front();
    }
    x = lastX;
    y = lastY;
  }

  // Takes at most one clock change or click per call, so the program gets a pass of its loop
  // between them. A key stays for ReadKey. The timeout is ignored: the call returns at once and
  // elapsedMs stands still.
  void WaitInput(int) override {
    ++presents;
    RaiseLeadingSignals();
    if (queue.empty()) {
      // Nothing will ever come: a wait that does not read keys would spin.
      if (++idleWaits > 100000) throw ExitRequest{headless::kScriptDry};
      return;
    }
    // Starts the count over, so only an unbroken run of waits on an empty queue reaches the limit.
    idleWaits = 0;
    if (queue.front().kind == Item::kTime || queue.front().kind == Item::kDate) {
      ApplyClock(queue.front());
      queue.pop_front();
    } else if (queue.front().kind == Item::kClick) {
      queue.pop_front();  // a click that nobody polled for passes unseen
    }
  }

  void Delay(int ms) override {
    ++presents;
    // Adds to the clock without sleeping; zero or a negative delay still counts as a present.
    if (ms > 0) elapsedMs += ms;
  }

  void Sound(int hz) override {
    ++presents;
    soundHz = hz;
    soundStart = elapsedMs;
  }

  // A tone is recorded when it stops, its length being the delays since Sound: begun at 200 and
  // stopped at 450 it becomes start 200, length 250. Stopping twice records nothing more, as
  // soundHz is then zero.
  void NoSound() override {
    if (soundHz != 0) tones.push_back({soundHz, soundStart, elapsedMs - soundStart});
    soundHz = 0;
  }

  bool VideoOpen(const char*&) override { return true; }
  void VideoClose() override {}
  void Present() override { ++presents; }
  bool QuitRequested() override {
    if (NoteEndSignal()) quit = true;
    return quit;
  }

  bool TextScreenBegin() override {
    textScript.Begin();
    return true;
  }
  void TextScreenEnd() override {}
  // Passes quit by reference, so a scripted close of the text screen also shows in QuitRequested.
  bool TextScreenKey(text::TermKey& key) override { return textScript.NextKey(key, quit); }
  void TextScreenWait(const int* fds, int count, int timeoutMs) override {
    ++presents;
    textScript.Wait(fds, count, timeoutMs, quit);
  }

  TimeOfDay HostTime() override {
    // Wraps at midnight: 23:59:59.00 and a delay of 2000 ms give 1000 ms, thus 00:00:01.00. A
    // negative sum leaves a negative remainder in C++, so a day is added. The date does not move
    // along; PushHostDate or SetHostDate changes it.
    std::int64_t ms = (baseMsOfDay + elapsedMs) % (24LL * 3600 * 1000);
    if (ms < 0) ms += 24LL * 3600 * 1000;
    TimeOfDay t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.hundredth = static_cast<int>(ms / 10 % 100);
    return t;
  }

  void HostDate(int& y, int& m, int& d) override {
    y = year;
    m = month;
    d = day;
  }

  std::int64_t MonotonicMs() override { return elapsedMs; }
};

Headless& H() {
  static Headless instance;
  return instance;
}

}  // namespace

Backend* HeadlessBackend() { return &H(); }

namespace {
headless::SerialPortCapture serialPorts[4];
// Takes the reports for port numbers outside 1 to 4, so Capture can return a reference for any
// number.
headless::SerialPortCapture noPort;
headless::SerialPortCapture& Capture(int port) {
  if (port < 1 || port > 4) return noPort;
  return serialPorts[port - 1];
}
}  // namespace

namespace serialcapture {
void Opened(int port, bool deviceOpen) {
  ++Capture(port).opens;
  Capture(port).deviceOpen = deviceOpen;
}
void LineSet(int port, int parameter, int value) {
  // Indexed by the rate's code: 3 gives 600 bit/s. A code outside 0 to 8 leaves the rate as it
  // was.
  static const int kRates[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200};
  headless::SerialPortCapture& c = Capture(port);
  if (parameter == kSerialBitRate && value >= 0 && value < 9) c.bitRate = kRates[value];
  if (parameter == kSerialParity) c.parity = value;
  // The code counts up from five bits, so 3 means 8 data bits; likewise a stop bit code of 0 means
  // 1.
  if (parameter == kSerialDataBits) c.dataBits = 5 + value;
  if (parameter == kSerialStopBits) c.stopBits = 1 + value;
}
void Sent(int port, const std::string& bytes) { Capture(port).sent += bytes; }
void Closed(int port) {
  ++Capture(port).closes;
  Capture(port).deviceOpen = false;
}
}  // namespace serialcapture

namespace headless {

void Reset() {
  Headless& h = H();
  h.queue.clear();
  h.textScript.Clear();
  h.quit = false;
  h.dryReads = 0;
  h.dryLimit = 2000;
  h.mousePresent = true;
  h.mouseVisible = false;
  h.lastX = h.lastY = 0;
  h.elapsedMs = 0;
  h.baseMsOfDay = 10LL * 3600 * 1000;
  h.year = 1994;
  h.month = 3;
  h.day = 9;
  h.tones.clear();
  h.soundHz = 0;
  h.presents = 0;
  h.idleWaits = 0;
  SetActiveBackend(&h);
  // Comes after the host date is back at the same day and this back end is active, so that the two
  // dates agree.
  SetDate(1994, 3, 9);  // no day offset
  text::Clear();
  for (SerialPortCapture& c : serialPorts) c = SerialPortCapture{};
}

void PushKey(std::uint8_t ch, std::uint8_t scan) {
  // The empty braces zero the fields that this kind of item does not use.
  Item it{};
  it.kind = Item::kKey;
  it.key = {ch, scan};
  H().queue.push_back(it);
}

void PushText(const std::string& text) {
  for (unsigned char c : text) {
    BiosKey k = KeyForChar(c);
    PushKey(k.ch, k.scan);
  }
}

void PushClick(std::uint16_t buttons, int x, int y) {
  Item it{};
  it.kind = Item::kClick;
  it.buttons = buttons;
  it.x = x;
  it.y = y;
  H().queue.push_back(it);
}

void PushTime(int hour, int minute, int second, int hundredth) {
  Item it{};
  it.kind = Item::kTime;
  it.time = {hour, minute, second, hundredth};
  H().queue.push_back(it);
}

void PushSignal(int sig) {
  Item it{};
  it.kind = Item::kSignal;
  it.signal = sig;
  H().queue.push_back(it);
}

// These keys go to textScript and not to the queue, so Pending does not count them and ReadKey
// does not see them.
void TypeOnTextScreen(const std::string& text) {
  for (unsigned char c : text) KeyOnTextScreen(c, KeyForChar(c).scan);
}
void KeyOnTextScreen(std::uint8_t ch, std::uint8_t scan) { H().textScript.Key(BiosKey{ch, scan}); }
void KeyOnTextScreen(const text::TermKey& key) { H().textScript.Key(key); }
void WaitForText(const std::string& text) { H().textScript.WaitFor(text); }
void CloseWhileOnTextScreen() { H().textScript.Close(); }

void PushHostDate(int year, int month, int day) {
  Item it{};
  it.kind = Item::kDate;
  it.year = year;
  it.month = month;
  it.day = day;
  H().queue.push_back(it);
}

// Works at once, while PushTime waits for its turn in the queue.
void SetTime(int hour, int minute, int second, int hundredth) {
  H().SetTimeOfDay({hour, minute, second, hundredth});
}

void SetHostDate(int year, int month, int day) {
  H().year = year;
  H().month = month;
  H().day = day;
}

void SetMousePresent(bool present) { H().mousePresent = present; }
std::size_t Pending() { return H().queue.size(); }
// A reference to the live list: later tones appear in it and Reset empties it.
const std::vector<Tone>& Tones() { return H().tones; }
bool MouseVisible() { return H().mouseVisible; }
int PresentCount() { return H().presents; }
void SetDryLimit(int reads) { H().dryLimit = reads; }
const SerialPortCapture& SerialPort(int port) { return Capture(port); }

}  // namespace headless
}  // namespace plat
