// A pseudo-terminal standing in for a modem: the program opens its slave
// side as a COM port, the test reads what arrives on the master side.
#pragma once
#include <termios.h>

#include <string>

namespace dktest {

class PtyModem {
 public:
  PtyModem();
  ~PtyModem();
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  const std::string& device() const { return device_; }
  // Everything that arrived so far: waits up to two seconds for `expect`
  // bytes, then briefly for any more.
  std::string Received(std::size_t expect = 0);
  // The modem answers: bytes into the device's receive queue.
  void Say(const std::string& text) const;
  // Whether the device's receive queue holds anything.
  bool HasInput() const;
  // The line settings of the device as the test's own slave handle sees them.
  termios Line() const;
  void SetLine(const termios& t) const;
  // Fills the device's output until it takes no more, as a modem that never
  // reads would leave it.
  void Clog();

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so the line keeps its settings between opens
  std::string device_;
};

}  // namespace dktest
