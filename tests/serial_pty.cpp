/*
 * Creates a pseudo-terminal pair and plays the modem on its master end. The constructor stops at
 * the first call that fails and leaves the remaining handles at -1, so ok() must be asked before
 * anything else is used. Traffic runs through the master, while the line settings and the state of
 * the receive queue are looked at through a slave handle of its own.
 */
#include "serial_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace dktest {

PtyModem::PtyModem() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (name == nullptr) return;
  device_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios t{};
  if (slave_ >= 0 && tcgetattr(slave_, &t) == 0) {
    // A line in cooked mode at 9600 bit/s, so that the program's settings show.
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_lflag |= ICANON | ECHO;
    // Cleared here so that a test finding CLOCAL set knows the program did it.
    t.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    tcsetattr(slave_, TCSANOW, &t);
  }
}

PtyModem::~PtyModem() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

std::string PtyModem::Received(std::size_t expect) {
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    // The two seconds count for each wait, not for the whole call; with `expect` 0 silence ends it
    // after 100 ms.
    if (poll(&p, 1, got.size() < expect ? 2000 : 100) <= 0) break;
    const ssize_t r = read(master_, buf, sizeof buf);
    if (r <= 0) break;
    got.append(buf, static_cast<std::size_t>(r));
  }
  return got;
}

void PtyModem::Say(const std::string& text) const {
  if (write(master_, text.data(), text.size()) < 0) return;
}

bool PtyModem::HasInput() const {
  pollfd p{slave_, POLLIN, 0};
  return poll(&p, 1, 100) > 0;
}

termios PtyModem::Line() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

void PtyModem::SetLine(const termios& t) const { tcsetattr(slave_, TCSANOW, &t); }

void PtyModem::Clog() {
  termios t = Line();
  cfmakeraw(&t);
  SetLine(t);
  const std::string block(4096, 'x');
  // The bound of 10000 blocks, about 41 MB, ends the loop even if the queue never reports full.
  for (int i = 0; i < 10000; ++i) {
    const ssize_t w = write(slave_, block.data(), block.size());
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
  }
}

}  // namespace dktest
