// The serial service against a pseudo-terminal modem.
#include "platform/devices/serial.h"

#include <gtest/gtest.h>

#include <string>

#include "envguard.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "serial_pty.h"

namespace {

// Gives each test a fresh modem on COM2, the one port with a working device here. The capture from
// the headless platform shows what the service believes it did, the modem what really reached the
// line.
class Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(modem.ok());
    plat::headless::Reset();
    env.Set("DKWARD_PLATFORM_CONF", "/nonexistent/platform.conf");
    env.Set("DKWARD_COM2", modem.device());
    // The device names must be in the environment before this call, which reads them in; a test
    // that changes them later has to reload again.
    plat::ReloadConfig();
  }
  void TearDown() override {
    for (int port = 1; port <= 4; ++port) plat::SerialClose(port);
    plat::ReloadConfig();
  }
  static void OpenAt1200(int port) {
    plat::SerialOpen(port);
    // The values are codes, not plain numbers: rate 4 gives 1200 bit/s, parity 0 none, data bits 3
    // eight, stop bits 0 one, as the first test reads back.
    plat::SerialSetLine(port, plat::kSerialBitRate, 4);
    plat::SerialSetLine(port, plat::kSerialParity, 0);
    plat::SerialSetLine(port, plat::kSerialDataBits, 3);
    plat::SerialSetLine(port, plat::kSerialStopBits, 0);
  }

  dktest::PtyModem modem;
  dktest::EnvGuard env;
};

TEST_F(Serial, TheLineIsRaw1200EightNOneWhileOpenAndTheDevicesOwnAfterwards) {
  // Taken before the open as the reference for the state after the close: cooked, with echo, at
  // 9600 bit/s.
  const termios before = modem.Line();
  OpenAt1200(2);
  const termios t = modem.Line();
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B1200));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  const plat::headless::SerialPortCapture& c = plat::headless::SerialPort(2);
  EXPECT_TRUE(c.deviceOpen);
  EXPECT_EQ(c.bitRate, 1200);
  EXPECT_EQ(c.parity, 0);
  EXPECT_EQ(c.dataBits, 8);
  EXPECT_EQ(c.stopBits, 1);

  plat::SerialClose(2);
  const termios after = modem.Line();
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(plat::headless::SerialPort(2).closes, 1);
  EXPECT_FALSE(plat::headless::SerialPort(2).deviceOpen);
}

// A command goes out as AT, the text and a carriage return. 39 characters make 42 bytes on the
// line; with 40 the whole command is dropped, not cut.
TEST_F(Serial, AModemCommandIsSentWholeUnlessItIsFortyCharactersOrMore) {
  struct Case {
    std::string text;
    std::string arrives;
  } cases[] = {
      {"DT555-1234", "ATDT555-1234\r"},
      {"", "AT\r"},
      {std::string(39, '9'), "AT" + std::string(39, '9') + "\r"},
      {std::string(40, '9'), ""},
      {std::string(80, '9'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    OpenAt1200(2);
    plat::SerialSendModemCommand(2, c.text);
    plat::SerialClose(2);
    // The port is closed already, but the modem's own slave handle keeps the line up, so the bytes
    // can still be read. For the dropped commands this waits 100 ms to see that nothing comes.
    EXPECT_EQ(modem.Received(c.arrives.size()), c.arrives);
  }
  // The capture gathers across all five opens, and the two dropped commands leave no trace in it.
  EXPECT_EQ(plat::headless::SerialPort(2).sent, "ATDT555-1234\rAT\rAT" + std::string(39, '9') + "\r");
}

TEST_F(Serial, WhatTheModemSaidBeforeIsFlushed) {
  modem.Say("OK\r\n");
  OpenAt1200(2);
  // Without bytes waiting, the check after the flush would pass for nothing.
  ASSERT_TRUE(modem.HasInput());
  plat::SerialFlushReceive(2);
  EXPECT_FALSE(modem.HasInput());
}

TEST_F(Serial, PortsWithoutAUsableDeviceOpenNothingAndStaySilent) {
  env.Set("DKWARD_COM3", "/nonexistent/ttyS9");
  env.Set("DKWARD_COM4", "/dev/null");  // not a terminal
  plat::ReloadConfig();
  // 0, 5, -1 and 256 lie outside the four ports, while 3 and 4 are valid ports whose devices
  // cannot serve. Every call is made on each of them and must simply do nothing.
  for (int port : {0, 5, 3, 4, -1, 256}) {
    SCOPED_TRACE(port);
    OpenAt1200(port);
    plat::SerialFlushReceive(port);
    plat::SerialSendModemCommand(port, "DT5");
    plat::SerialClose(port);
  }
  EXPECT_EQ(modem.Received(), "");
  for (int port = 1; port <= 4; ++port) {
    const plat::headless::SerialPortCapture& c = plat::headless::SerialPort(port);
    // An attempt on a valid port counts as an open even when its device fails; ports 1 and 2 were
    // not tried and stay at 0.
    EXPECT_EQ(c.opens, port >= 3 ? 1 : 0) << port;
    EXPECT_FALSE(c.deviceOpen);
    EXPECT_EQ(c.bitRate, 0);
    EXPECT_EQ(c.sent, "");
  }
}

// The output queue is full before the port opens and nobody reads the master, so the test ends
// only if sending and closing give up by themselves.
TEST_F(Serial, ADeviceThatTakesNoMoreBytesDoesNotHoldTheProgram) {
  modem.Clog();
  OpenAt1200(2);
  for (int i = 0; i < 3; ++i) plat::SerialSendModemCommand(2, std::string(39, '5'));  // each wait is bounded
  plat::SerialClose(2);
  EXPECT_EQ(plat::headless::SerialPort(2).closes, 1);
}

}  // namespace
