// The alarm setter on the text screen: today's rows turned off and on again
// in ALARMS.TXT, the lead time in the platform settings, and what dkward
// --alarms then announces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "companions_fixture.h"
#include "exchange/alarms_run.h"
#include "exchange_fixtures.h"
#include "platform/host/settings.h"

namespace {

using dktest::CompanionTest;

class Chimer : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    env.Set("XDG_STATE_HOME", dir.path() + "/state");
    env.Set("DKWARD_ALARM_LEAD", std::nullopt);
    // The planner's first hour is 8: row 1 is 8:00, row 3 is 10:00.
    dir.Write("DKWARD.cfg",
              "1\r\n0\r\n\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n8\r\n1\r\n17\r\n");
    std::vector<std::string> rows(17);
    rows[0] = "Dentist";
    rows[2] = "Call the bank";
    dir.Write("HDAILY.DAT", dktest::DailyBytes("XXX") + dktest::DailyBytes("3/9/94", rows));
  }
  std::string Alarms(const std::string& now) {
    plat::ReloadConfig();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    exchange::RunAlarms({now, true}, out, err);
    dktest::Drain(err);
    return dktest::Drain(out);
  }
};

TEST_F(Chimer, RowsAndTheLeadTimeReachTheAlarms) {
  dir.Write("none.conf", "# mine\naspect = square\nalarm.lead = 5\n");
  Wait("LEAD TIME 5 MIN");
  Snap();
  Type(" ");  // 8:00 off
  Wait(" 8:00  OFF");
  Scan(80);
  Scan(80);
  Type(" ");  // 10:00 off
  Wait("10:00  OFF");
  Scan(72);
  Scan(72);
  Type(" ");  // 8:00 on again
  Wait(" 8:00  ON ");
  Type("l");
  Wait("MINUTES BEFORE THE HOUR");
  Type("\b30\r");
  Wait("LEAD TIME 30 MIN");
  Snap();
  Esc();
  Run("chimer.exe");
  const Screen first = Shot(0), last = Shot(1);
  EXPECT_TRUE(first.Shows("TODAY'S PLANNER 3/9/94"));
  EXPECT_TRUE(first.Shows(" 8:00  ON   Dentist"));
  EXPECT_EQ(first.AttrOf(" 8:00  ON   Dentist"), 0x70);
  EXPECT_EQ(last.AttrOf("10:00  OFF  Call the bank"), 0x17);
  EXPECT_EQ(dir.Read("ALARMS.TXT"), "3/9/94 1 on\r\n3/9/94 3 off\r\n");
  EXPECT_EQ(dir.Read("none.conf"), "# mine\naspect = square\nalarm.lead = 30\n");
  // Half an hour before eight the dentist is announced; the bank never is.
  EXPECT_NE(Alarms("1994-03-09T07:30").find("Dentist"), std::string::npos);
  EXPECT_EQ(Alarms("1994-03-09T07:29").find("Dentist"), std::string::npos);
  EXPECT_EQ(Alarms("1994-03-09T09:45").find("Call the bank"), std::string::npos);
}

TEST_F(Chimer, WithoutAPlannerTheHoursStillShowAndALeadFileIsMade) {
  dir.Write("HDAILY.DAT", dktest::DailyBytes("XXX"));
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/conf/deskward/platform.conf");
  Wait("NO PLANNER FOR TODAY (3/9/94)");
  Type("l");
  Wait("MINUTES BEFORE THE HOUR");
  Type("\b\b2000\r");  // too many: refused
  Type("\b\b\b\b15\r");
  Wait("LEAD TIME 15 MIN");
  Esc();
  Run("chimer.exe");
  EXPECT_EQ(dir.Read("conf/deskward/platform.conf"), "alarm.lead = 15\n");
  EXPECT_FALSE(dir.Exists("ALARMS.TXT"));
}

}  // namespace
