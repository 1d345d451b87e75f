// The day's summary on standard output: sections, labels, dates, problems.
#include <cstdio>
#include <string>

#include "envguard.h"
#include "exchange/today_run.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "state/settings.h"

namespace {

using dktest::DailyBytes;
using dktest::Drain;
using dktest::Outcome;
using dktest::NoteBytes;
using dktest::Repeat;

// Runs the program's entry point inside the test process and returns its exit code with the text
// of both streams. Callers pass just the options under test.
Outcome Today(std::vector<std::string> args) {
  args.insert(args.begin(), {"dkward", "--today"});
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow or change between here and
  // the call.
  for (std::string& a : args) argv.push_back(a.data());
  // Separate temporary files keep output and messages apart, so a test can require one to be empty
  // while the other is not.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = exchange::TodayMain(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, Drain(out), Drain(err)};
}

class TodayTest : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    plat::headless::SetHostDate(2026, 3, 7);
    // The third line from the end, 6, is the hour of the planner's first row. The expected output
    // depends on it: row 3 is 9:00, and row 7 is 13:00, printed as 1:00.
    dir.Write("DKWARD.cfg", "1\r\n1\r\n\r\n\r\n0\r\n\r\n1\r\n1\r\n0\r\n7\r\n0\r\n3\r\n3\r\n0\r\n0\r\n1\r\n6\r\n0\r\n2\r\n");
    // Slot 2 has a one-digit day with a space after it; the first slot is
    // another day.
    std::string remind = NoteBytes("3/17 - Not today") + NoteBytes("3/7 - Dentist", {"Bring the card."}, 54);
    remind += Repeat(NoteBytes(""), 14);
    dir.Write("HREMIND.DAT", remind);
    // The blank first line of today's note must not appear in the output, and yesterday's note
    // serves the tests that ask for 3/6.
    dir.Write("HAPPOINT.DAT", NoteBytes("3/6/26", {"yesterday"}) + NoteBytes("3/7/26", {"", "Lunch with Ann", "at noon"}));
    // Byte 81 hex is a u with umlaut in code page 437; on output it must have become the two UTF-8
    // bytes C3 BC.
    dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes("3/7/26", {"", "", "", "Standup", "", "", "", "Call \x81lo"}));
    dir.Write("Hnote.dat", NoteBytes(""));
  }
};

// The note pad is empty here, so its heading must be missing too. The exact comparison also fixes
// the blank line between sections and the lack of one at the end.
TEST_F(TodayTest, PrintsEachNonEmptySectionInTheOrderOfTheAlerts) {
  const Outcome r = Today({});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Reminder\n"
            "  3/7 - Dentist\n"
            "    Bring the card.\n"
            "\n"
            "Appointment\n"
            "  Lunch with Ann\n"
            "  at noon\n"
            "\n"
            "Daily planner\n"
            "   9:00  Standup\n"
            "   1:00  Call \xc3\xbclo\n");
}

TEST_F(TodayTest, AnotherDayTheNotePadAndTheHourOfTheConfiguration) {
  dir.Write("Hnote.dat", NoteBytes("", {"Buy milk"}, 54));
  std::string cfg = dir.Read("DKWARD.cfg");
  // The nine bytes replaced are the last three lines, searched from the end because a 6 could
  // stand earlier. With 13 as the first hour, row 0 prints as 1:00 and row 16, hour 29, wraps past
  // midnight to 5:00.
  cfg.replace(cfg.rfind("6\r\n0\r\n2\r\n"), 9, "13\r\n0\r\n2\r\n");
  dir.Write("DKWARD.cfg", cfg);
  dir.Write("HDAILY.DAT", DailyBytes("3/6/26", {"early", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "last"}));
  const Outcome r = Today({"--date", "2026-03-06"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Appointment\n"
            "  yesterday\n"
            "\n"
            "Daily planner\n"
            "   1:00  early\n"
            "   5:00  last\n"
            "\n"
            "Note pad\n"
            "  Buy milk\n");
}

TEST_F(TodayTest, TheDayAProgramStartedFromTheCalendarIsGiven) {
  dktest::EnvGuard env;
  env.Set("DKWARD_DATE", "2026-03-06");
  // The two expected lines are twelve characters each with their line ends, hence 24.
  EXPECT_EQ(Today({}).out.substr(0, 24), "Appointment\n  yesterday\n");
  EXPECT_EQ(Today({"--date", "2026-03-08"}).out, "");  // --date wins
}

TEST_F(TodayTest, AnEmptyDayPrintsNothing) {
  // The form with an equals sign must work like the two-argument form used above.
  const Outcome r = Today({"--date=2026-03-08"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(TodayTest, AMissingFileIsOneLineAndTheRestStillPrints) {
  // The bare name works because the test runs with the scratch directory as its current one.
  std::remove("HAPPOINT.DAT");
  const Outcome r = Today({});
  // A missing data file is reported but does not count as a failure of the run.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "dkward: HAPPOINT.DAT: No such file or directory\n");
  EXPECT_NE(r.out.find("Reminder\n"), std::string::npos);
  EXPECT_NE(r.out.find("Daily planner\n"), std::string::npos);
  EXPECT_EQ(r.out.find("Appointment"), std::string::npos);
}

TEST_F(TodayTest, UsageErrorsEndWithTwoAndPrintNothing) {
  // The first list spells out its type because the type of the whole braced list is deduced from
  // it. 2026 is no leap year, so February 29 is refused, and a directory below a regular file
  // cannot exist.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--date", "2026-02-29"}, {"--date", "7.3.2026"}, {"--date"}, {"--bogus"},
        {"--data-dir", "HAPPOINT.DAT/below-a-file"}}) {
    const Outcome r = Today(args);
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(TodayTest, ReadsTheFilesWithoutChangingThem) {
  const std::string before = dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT");
  Today({});
  // Compares the bytes of three files after a run that printed from all of them.
  EXPECT_EQ(dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT"), before);
}

}  // namespace
