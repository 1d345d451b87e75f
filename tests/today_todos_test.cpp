// dkward --today and --alarms tell of the to-dos due on the day and of
// those overdue.
#include <cstdio>
#include <string>

#include "envguard.h"
#include "exchange/alarms_run.h"
#include "exchange/today_run.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"

namespace {

// A to-do record of TODO.LST: title, due date digits, priority, done mark.
std::string Todo(const std::string& title, const std::string& due, char done = ' ') {
  // The heading field is 81 bytes and the due date lies 1490 bytes after it. Eight date
  // characters, the priority "2" and the done mark fill exactly the ten bytes replaced, so `due`
  // must be eight characters long (blanks for no date) or the record changes size and those after
  // it shift.
  std::string r = dktest::NoteBytes(title);
  r.replace(81 + 1490, 10, due + "2" + done);
  return r;
}

class TodayTodos : public dktest::AppTest {};

TEST_F(TodayTodos, DueAndOverdueOpenToDosAreTold) {
  plat::headless::SetHostDate(2026, 3, 7);
  // Only two of these are told. "Later" is due a day too late, "Filed" is marked done, "Someday"
  // has a blank date and one overdue record has no title. The last 100 bytes are too few for a
  // record.
  dir.Write("TODO.LST", dktest::NoteBytes("") + Todo("Later", "20260308") + Todo("Pay rent", "20260307") +
                            Todo("Taxes", "20260301") + Todo("Filed", "20260302", 'X') + Todo("Someday", "        ") +
                            Todo("", "20260301") + std::string(100, 'x'));
  char arg0[] = "dkward", arg1[] = "--today";
  char* argv[] = {arg0, arg1};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(exchange::TodayMain(2, argv, out, err), 0);
  // Taxes comes first although it follows Pay rent in the file: overdue to-dos precede those due
  // today.
  EXPECT_EQ(dktest::Drain(out), "To-do\n  Taxes (overdue since 3/1/26)\n  Pay rent\n");
  EXPECT_EQ(dktest::Drain(err).find("TODO.LST"), std::string::npos);
}

TEST_F(TodayTodos, TheAlarmsRingForThemOnceADayWithTheReminders) {
  dktest::EnvGuard env;
  env.Set("XDG_STATE_HOME", dir.path() + "/state");
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/platform.conf");
  for (const char* v : {"DKWARD_ALARM_LEAD", "DKWARD_ALARM_REMINDERS", "DKWARD_ALARM_NOTE"}) env.Set(v, std::nullopt);
  plat::ReloadConfig();
  std::string rent = Todo("Pay rent", "20260307");
  // Nine characters replace nine, so the record keeps its size; the trailing blank does not appear
  // in the alarm text.
  rent.replace(82, 9, "By noon. ");
  dir.Write("TODO.LST", dktest::NoteBytes("") + rent + Todo("Taxes", "20260301") + Todo("Later", "20260308"));
  // The runs share the state directory set above, which lets a later run know what has already
  // rung.
  auto alarms = [](const std::string& now) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    exchange::RunAlarms({now, true}, out, err);
    dktest::Drain(err);
    return dktest::Drain(out);
  };
  EXPECT_EQ(alarms("2026-03-07T08:59"), "");
  // Nothing rings at 08:59 and both ring at 09:00, in file order. At noon they stay silent, and
  // the next morning Pay rent has turned overdue and Later has come due.
  EXPECT_EQ(alarms("2026-03-07T09:00"), "To-do: Pay rent\n  By noon.\nTo-do overdue since 3/1/26: Taxes\n");
  EXPECT_EQ(alarms("2026-03-07T12:00"), "");
  EXPECT_EQ(alarms("2026-03-08T09:00"),
            "To-do overdue since 3/7/26: Pay rent\n  By noon.\nTo-do overdue since 3/1/26: Taxes\nTo-do: Later\n");
  plat::ReloadConfig();
}

}  // namespace
