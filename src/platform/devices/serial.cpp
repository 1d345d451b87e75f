// The serial ports on the host's terminal devices, through termios: raw,
// no flow control, never waiting for carrier, every wait bounded.
#include "platform/devices/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/devices/serial_capture.h"
#include "platform/host/settings.h"

namespace plat {

namespace {

constexpr int kPorts = 4;
// How long a device may refuse bytes before the rest of a command is dropped.
constexpr int kWriteMs = 1000;
// How long the close lets queued bytes go out before it drops them.
constexpr int kDrainMs = 1000;

const speed_t kBitRates[] = {B110, B150, B300, B600, B1200, B2400, B4800, B9600, B19200};
const tcflag_t kDataBits[] = {CS5, CS6, CS7, CS8};

struct Port {
  int fd = -1;
  termios saved{};  // the device's own settings, put back on close
  termios line{};   // what the program set
};

Port ports[kPorts];

Port* OpenPort(int port) {
  if (port < 1 || port > kPorts) return nullptr;
  Port& p = ports[port - 1];
  return p.fd >= 0 ? &p : nullptr;
}

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Writes as much of the block as the device takes within kWriteMs.
std::size_t WriteBounded(int fd, const std::string& block) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWriteMs);
  std::size_t done = 0;
  while (done < block.size()) {
    const ssize_t w = write(fd, block.data() + done, block.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    const int left = MsLeft(deadline);
    if (left == 0) break;
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, left) <= 0 && errno != EINTR) break;
  }
  return done;
}

// True when the device sent everything queued within kDrainMs.
bool Drained(int fd) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
  int queued = 0;
  for (;;) {
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) return true;
    if (MsLeft(deadline) == 0) return false;
    usleep(10000);
  }
}

void Release(Port& p) {
  // What a stuck line did not take in time is dropped, or it would hold the close.
  if (!Drained(p.fd)) tcflush(p.fd, TCOFLUSH);
  tcsetattr(p.fd, TCSANOW, &p.saved);
  close(p.fd);
  p.fd = -1;
}

// A port still open when the program ends is closed then (without a report:
// the capture may be gone by now).
struct CloseAtExit {
  ~CloseAtExit() {
    for (Port& p : ports)
      if (p.fd >= 0) Release(p);
  }
} closeAtExit;

}  // namespace

void SerialOpen(int port) {
  if (port < 1 || port > kPorts) return;
  SerialClose(port);
  const std::string& device = Config().com[port - 1];
  int fd = -1;
  if (!device.empty()) {
    do {
      fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
  }
  termios saved{};
  if (fd >= 0 && tcgetattr(fd, &saved) != 0) {  // not a terminal
    close(fd);
    fd = -1;
  }
  serialcapture::Opened(port, fd >= 0);
  if (fd < 0) return;
  Port& p = ports[port - 1];
  p.fd = fd;
  p.saved = saved;
  p.line = saved;
  cfmakeraw(&p.line);
  p.line.c_cflag |= CLOCAL | CREAD;
  p.line.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  p.line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  p.line.c_cc[VMIN] = 0;
  p.line.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &p.line);
}

void SerialSetLine(int port, int parameter, int value) {
  Port* p = OpenPort(port);
  if (p == nullptr) return;
  termios& t = p->line;
  switch (parameter) {
    case kSerialBitRate:
      if (value < 0 || value >= static_cast<int>(std::size(kBitRates))) return;
      cfsetispeed(&t, kBitRates[value]);
      cfsetospeed(&t, kBitRates[value]);
      break;
    case kSerialParity:
      if (value < 0 || value > 2) return;
      t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
      if (value == 1) t.c_cflag |= PARENB | PARODD;
      if (value == 2) t.c_cflag |= PARENB;
      break;
    case kSerialDataBits:
      if (value < 0 || value > 3) return;
      t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | kDataBits[value];
      break;
    case kSerialStopBits:
      if (value < 0 || value > 1) return;
      if (value == 0) t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
      if (value == 1) t.c_cflag |= CSTOPB;
      break;
    default:
      return;
  }
  tcsetattr(p->fd, TCSANOW, &t);
  serialcapture::LineSet(port, parameter, value);
}

void SerialFlushReceive(int port) {
  if (Port* p = OpenPort(port)) tcflush(p->fd, TCIFLUSH);
}

void SerialSendModemCommand(int port, const std::string& text) {
  Port* p = OpenPort(port);
  if (p == nullptr || text.size() >= kModemCommandLimit) return;
  const std::string block = "AT" + text + "\r";
  const std::size_t done = WriteBounded(p->fd, block);
  serialcapture::Sent(port, block.substr(0, done));
}

void SerialClose(int port) {
  Port* p = OpenPort(port);
  if (p == nullptr) return;
  Release(*p);
  serialcapture::Closed(port);
}

}  // namespace plat
