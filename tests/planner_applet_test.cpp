// The daily planner screen and applet, run from scripted keys and clicks.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "envguard.h"
#include "planner/planner.h"
#include "planner/sheet.h"
#include "planner_fixture.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/event.h"
#include "ui/widgets.h"

namespace fs = std::filesystem;

namespace {

using dktest::AnyPixel;
using dktest::DailyBytes;
using dktest::Ext;
using dktest::Key;
using dktest::Pixel;
using dktest::RowAt;
using dktest::SameBytes;
using dktest::ShowsText;
using dktest::Type;

// Runs the daily planner from queued keys and clicks, then compares HDAILY.DAT byte for byte and
// looks for texts, frames and the selection bar on the screen. A test writes the file, picks the
// day through planner::plannerRecord or the main screen, queues events that end with the planner
// being left, and only then starts the run. The record number, the bar's row, the record in memory
// and the settings are globals that outlast a run, so cases set the ones they depend on. An empty
// queue afterwards shows that the planner took the whole script and did not leave early.
constexpr int kRecord = planner::kDailyRecordSize;

// Adds to the planner fixture a private program path and two probes that read the bar and the rows
// back from the pixels.
class Planner : public dktest::PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    fs::create_directory(dir.path() + "/bin");
    // The new directory is empty, so no program installed on the machine can be found through PATH
    // and change a result.
    env.Set("PATH", dir.path() + "/bin");
  }
  // The selection bar's top and bottom lines stand on row r alone.
  bool BarOn(int r) {
    for (int row = 0; row < planner::kDailyLines; ++row) {
      // Rows are 16 apart: the bar's lines are at y 50 and 64 on row 0, and at 306 and 320 on row
      // 16.
      const bool on = Pixel(300, 50 + 16 * row) == 0 && Pixel(300, 64 + 16 * row) == 0;
      // Each row is compared, not just r, so a second bar left behind by a move fails the check as
      // well.
      if (on != (row == r)) return false;
    }
    return true;
  }
  // No ink in the text band of row r.
  bool RowBlank(int r) { return !AnyPixel(104, planner::RowTextY(r), 600, planner::RowTextY(r) + 7, 0); }
  dktest::EnvGuard env;
};

// The hour goes back to 1 only on reaching 13 exactly. Starting at 10, row 2 shows 12 with PM, row
// 3 shows 1, and the second 12, on row 14, gets AM. A start of 13 shows 1 at once, whereas 14 is
// already past the turn and counts on to 30 without a mark. From -3, 12 is reached on row 15.
TEST_F(Planner, HourLabelsFollowTheFirstHour) {
  struct Case {
    int firstHour;
    std::vector<int> hours;  // row 0 to 16
    int pmRow, amRow;        // rows with a mark beside them besides AM on row 0
  } cases[] = {
      {6, {6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, -1},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4}, 12, -1},
      {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5}, 11, -1},
      {10, {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}, 2, 14},
      {14, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, -1, -1},
      {-3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}, 15, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstHour);
    state::Settings.firstHour = static_cast<std::int16_t>(c.firstHour);
    planner::DrawPlannerScreen();
    // Row 0 carries AM whatever the first hour is, even for 13 and 14.
    EXPECT_TRUE(ShowsText(70, 54, "AM", 0));
    for (int r = 0; r < planner::kDailyLines; ++r) {
      SCOPED_TRACE(r);
      const std::string label = std::to_string(c.hours[static_cast<std::size_t>(r)]) + ":00";
      // Labels are aligned on the right: four characters from 33 and five from 25, each 8 wide,
      // both end at 65.
      const int x = label.size() == 4 ? 33 : 25;
      EXPECT_TRUE(ShowsText(x, planner::RowTextY(r), label, 0));
      // No further digit may stand to the left, such as one remaining from the case drawn before.
      EXPECT_FALSE(AnyPixel(21, planner::RowTextY(r), x - 1, planner::RowTextY(r) + 7, 0));
      const int y = planner::RowTextY(r);
      if (r == c.pmRow) {
        EXPECT_TRUE(ShowsText(70, y, "PM", 0));
      } else if (r == c.amRow) {
        EXPECT_TRUE(ShowsText(70, y, "AM", 0));
      } else if (r != 0) {
        // Row 0 is left out because its AM was checked above. On the other rows the place of the
        // mark must be empty, also where an earlier case had drawn one.
        EXPECT_FALSE(AnyPixel(70, y, 85, y + 7, 0));
      }
    }
  }
}

TEST_F(Planner, TheScreenCarriesItsTitleFramesAndButtons) {
  // The option is on first and off second, so the second drawing also has to remove the A button
  // of the first.
  for (const int option : {1, 0}) {
    SCOPED_TRACE(option);
    state::Settings.printerOption = static_cast<std::uint8_t>(option);
    planner::DrawPlannerScreen();
    EXPECT_TRUE(ShowsText(250 + 16, 2, "[DAILY PLANNER]", 0));
    EXPECT_TRUE(ShowsText(70, 340, "DESKWARD 1.6", 0));
    EXPECT_TRUE(ShowsText(15, 21, "H", 4));
    EXPECT_EQ(ShowsText(85, 21, "A", 4), option == 1);
    EXPECT_EQ(Pixel(132, 20), option == 1 ? 7 : 8);
    for (const int r : {0, 16}) {
      EXPECT_EQ(Pixel(98, 49 + 16 * r + 8), 1);  // the row frame
      EXPECT_EQ(Pixel(613, 49 + 16 * r + 8), 1);
    }
    EXPECT_TRUE(BarOn(0));
  }
}

TEST_F(Planner, TheBarStopsAtTheFirstAndLastRows) {
  dir.Write("HDAILY.DAT", DailyBytes("3/9/94"));
  // Twenty Downs are more than the 17 rows, so the last ones have to be refused on row 16.
  for (int i = 0; i < 20; ++i) Ext(ui::kScanDown);
  Key(27);
  planner::RunDailyPlanner();
  EXPECT_EQ(planner::plannerRow, 16);
  EXPECT_TRUE(BarOn(16));

  // Up refused on row 0; the arrow places take any button, inside their
  // open bounds only.
  Ext(ui::kScanUp);
  dktest::Click(420, 20, 2);
  dktest::Click(439, 34, 4);
  // Each point lies just outside one side of the place hit above, which covers x 419 to 439 and y
  // 16 to 34. None of the four may move the bar.
  for (const auto& [x, y] : {std::pair{418, 25}, {440, 25}, {430, 15}, {430, 35}}) dktest::Click(x, y);
  dktest::Click(460, 25, 1);
  dktest::Click(10, 5);  // leaves: the corner at the left of the title bar
  planner::RunDailyPlanner();
  // The first run ended on row 16, but a new run starts on row 0; otherwise these few events could
  // not end on row 1.
  EXPECT_EQ(planner::plannerRow, 1);
  EXPECT_TRUE(BarOn(1));
  EXPECT_EQ(plat::headless::Pending(), 0u);
  // The click that left must not remain in the event state, where the caller could take it for a
  // click of its own.
  EXPECT_EQ(ui::EventState.mouseButtons, 0);
}

TEST_F(Planner, ShowPlannerRecordDrawsEveryRowWholeOrNothing) {
  const std::string longRow(80, 'L');
  dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes("3/9/94", {{0, "Early"}, {3, longRow}, {16, "Last"}}));
  // Records count from 0, so 1 is the second one, behind the XXX record.
  planner::plannerRecord = 1;
  planner::DrawPlannerScreen();
  planner::ShowPlannerRecord();
  EXPECT_TRUE(ShowsText(104, 54, "Early", 0));
  EXPECT_TRUE(ShowsText(104, planner::RowTextY(3), longRow.substr(0, 63), 0));  // on across the frames
  EXPECT_TRUE(ShowsText(104, planner::RowTextY(16), "Last", 0));
  EXPECT_TRUE(RowBlank(1));

  // Clears the rows drawn above. The record read before may still be in memory, and none of it may
  // appear for a record past the end.
  planner::DrawPlannerScreen();
  planner::plannerRecord = 2;  // past the end
  planner::ShowPlannerRecord();
  for (int r = 0; r < planner::kDailyLines; ++r) EXPECT_TRUE(RowBlank(r)) << r;
}

// The entry opens with the cursor behind the text, so two Lefts in abc put the x between a and b.
// A row of 70 is cut to the 61 characters the entry holds, and Backspace leaves 60. Each way of
// ending the entry, Esc included, keeps what was typed.
TEST_F(Planner, AnEditedRowIsStoredAsTheEntryLeftIt) {
  const std::string other = DailyBytes("3/8/94", {{1, "not this one"}});
  struct Case {
    const char* what;
    std::string stored;
    std::function<void()> keys;
    std::string result;
  } cases[] = {
      {"typed into an empty row", "", [] { Type("Dentist"); Key(13); }, "Dentist"},
      {"inserted after Left", "abc", [] { Ext(ui::kScanLeft); Ext(ui::kScanLeft); Type("x"); Key(13); }, "axbc"},
      {"emptied", "abc", [] { Type("\b\b\b"); Key(13); }, ""},
      {"ended with Esc", "ab", [] { Type("c"); Key(27); }, "abc"},
      {"ended with Down", "ab", [] { Type("c"); Ext(ui::kScanDown); }, "abc"},
      {"ended with PgDn", "ab", [] { Type("c"); Ext(ui::kScanPgDn); }, "abc"},
      {"ended with PgUp", "ab", [] { Type("c"); Ext(ui::kScanPgUp); }, "abc"},
      {"Left and Right move in the row", "abc",
       [] { Ext(ui::kScanLeft); Ext(ui::kScanLeft); Ext(ui::kScanRight); Type("x"); Key(13); }, "abxc"},
      {"61 characters at most", "", [] { Type(std::string(65, 'k')); Key(13); }, std::string(61, 'k')},
      {"a long row shortened", std::string(70, 'w'), [] { Type("\b"); Key(13); }, std::string(60, 'w')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::headless::Reset();
    // The day being edited lies between two others, so a write at a wrong offset or of a wrong
    // length would damage a neighbour.
    dir.Write("HDAILY.DAT", other + DailyBytes("3/9/94", {{1, c.stored}, {2, "kept"}}) + other);
    planner::plannerRecord = 1;
    Ext(ui::kScanDown);
    Key(13);
    c.keys();
    // Leaves the planner. In the case whose entry ends with Esc, this is a second Esc, as the
    // first closes only the entry.
    Key(27);
    planner::RunDailyPlanner();
    EXPECT_EQ(plat::headless::Pending(), 0u);
    EXPECT_EQ(planner::plannerRow, 1);  // the keys that end the entry do not move the bar
    // The expected record starts from the stored bytes, and only the length byte and the new
    // characters are replaced. For the emptied row the length becomes 0 while the old abc stays
    // behind it.
    std::string want = DailyBytes("3/9/94", {{1, c.stored}, {2, "kept"}});
    want[RowAt(1)] = static_cast<char>(c.result.size());
    want.replace(RowAt(1) + 1, c.result.size(), c.result);
    EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), other + want + other));
    EXPECT_TRUE(ShowsText(104, planner::RowTextY(1), c.result, 0));
  }
}

TEST_F(Planner, ARowLeftAsItWasIsWrittenBackByteForByte) {
  // The lengths lie on both sides of the 61 characters an entry holds, up to the full 80 of a row.
  // Opening a longer row must not shorten it while nothing is typed.
  for (const std::size_t length : {0, 5, 61, 62, 63, 70, 80}) {
    SCOPED_TRACE(length);
    plat::headless::Reset();
    std::string record = DailyBytes("3/9/94", {{0, std::string(length, 'a' + length % 26)}, {5, "x"}});
    for (int i = RowAt(0) + 1 + static_cast<int>(length); i < RowAt(1); ++i) record[i] = 'j';  // no meaning
    // Row 5 holds its length, then x, so offset 2 is the first byte behind the text. That row is
    // never opened, and its stray byte must survive too.
    record[RowAt(5) + 2] = 'j';
    dir.Write("HDAILY.DAT", record);
    for (const std::uint8_t end : {13, 27}) {
      Key(13);
      Key(end);
    }
    Ext(ui::kScanUp);  // ends the third entry; the bar stays on row 0
    Key(13);
    Key(13);
    Key(27);
    planner::RunDailyPlanner();
    EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), record));
  }
}

TEST_F(Planner, ARecordThatCannotBeReadIsNeitherEditedNorWritten) {
  const std::string file = DailyBytes("XXX") + DailyBytes("3/9/94", {{0, "stays"}});
  dir.Write("HDAILY.DAT", file);
  // Fills the record in memory with another day. If the planner went on with it after the failed
  // read, its text would show on row 0 or be written to the file.
  planner::dailyRecord = planner::DailyRecord{};
  planner::SetText(planner::dailyRecord.heading, "1/2/93");  // another day, still in memory
  planner::SetText(planner::dailyRecord.lines[0], "left over");
  // The file has records 0 and 1 only.
  planner::plannerRecord = 2;
  Key(13);
  Type("x");
  Key(13);
  Key(27);
  planner::RunDailyPlanner();
  EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), file));
  for (int r = 0; r < planner::kDailyLines; ++r) EXPECT_TRUE(RowBlank(r)) << r;
}

TEST_F(Planner, HelpRedrawsWithTheBarOnRowZero) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click);
    plat::headless::Reset();
    dir.Write("HDAILY.DAT", DailyBytes("3/9/94", {{0, "zero"}, {2, "two"}}));
    Ext(ui::kScanDown);
    Ext(ui::kScanDown);
    if (click)
      dktest::Click(30, 25);
    else
      Key('H');
    Key('q');  // read by the help page's wait
    // Opens the row under the bar. With the bar back on row 0 the text becomes zero!; had it
    // stayed on row 2, two would have changed instead.
    Key(13);
    Type("!");
    Key(13);
    Key(27);
    planner::RunDailyPlanner();
    EXPECT_EQ(dir.Read("HDAILY.DAT"), DailyBytes("3/9/94", {{0, "zero!"}, {2, "two"}}));
    EXPECT_TRUE(ShowsText(104, planner::RowTextY(2), "two", 0));
    EXPECT_TRUE(BarOn(0));
  }
}

TEST_F(Planner, AlarmHandsOverToTheAlarmProgramOnlyWithThePrinterOption) {
  const std::string log = dir.path() + "/run.log";
  struct Case {
    // The program notes its name and arguments, then data if it finds HDAILY.DAT in its working
    // directory. Without arguments a space still follows the name.
    int option;
    bool program;
    const char* log;  // the key and the click each start it
  } cases[] = {{1, true, "chimer.exe \ndata\nchimer.exe \ndata\n"}, {0, true, ""}, {1, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option << c.program);
    plat::headless::Reset();
    fs::remove(log);
    // Resetting the headless platform does not remove files, so the program and the log of the
    // case before are deleted by hand.
    fs::remove(dir.path() + "/chimer.exe");
    if (c.program) {
      dir.Write("chimer.exe", "#!/bin/sh\necho \"${0##*/} $*\" >> \"" + log + "\"\n[ -f HDAILY.DAT ] && echo data >> \"" + log + "\"\n");
      chmod((dir.path() + "/chimer.exe").c_str(), 0755);
    }
    dir.Write("HDAILY.DAT", DailyBytes("3/9/94", {{0, "alarm at six"}}));
    state::Settings.printerOption = static_cast<std::uint8_t>(c.option);
    // Moves the bar to row 1, so that its row afterwards tells whether the screen was redrawn (0)
    // or left alone (1).
    Ext(ui::kScanDown);
    Key('a');
    dktest::Click(100, 25);
    Key(27);
    planner::RunDailyPlanner();
    EXPECT_EQ(dir.Read("run.log"), c.log);
    // Graphics must be on again after the program has run, as well as when none was started.
    EXPECT_TRUE(plat::screen.graphicsOn);
    // Without the program the screen stays as it was, and the bar says how
    // the alarms are turned on.
    const bool ran = c.option == 1 && c.program;
    EXPECT_EQ(planner::plannerRow, ran ? 0 : 1);
    EXPECT_TRUE(BarOn(planner::plannerRow));
    EXPECT_TRUE(ShowsText(104, 54, "alarm at six", 0));
    EXPECT_EQ(ShowsText(150, 21, "Alarms: systemctl --user enable --now deskward-alarms.timer", 15),
              c.option == 1 && !c.program);
  }
}

TEST_F(Planner, DailyOnTheMainScreenOpensTodaysPlanner) {
  // Today's record is the third. It has to be found by its heading, and neither the records before
  // it nor the length of the file may change.
  dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes(" ") + DailyBytes("3/9/94", {{0, "Lunch"}}));
  // Sets the day directly, so the test does not depend on the machine's clock.
  shell::todayKey = "3/9/94";
  Key('d');
  Key(13);
  Type(" at one");
  Key(13);
  Key(27);
  dktest::Click(470, 20);  // the Daily button
  Ext(ui::kScanDown);
  Key(13);
  Type("Call");
  Key(13);
  Key(27);
  // The Esc before closed the planner; this one ends the main loop.
  Key(27);
  shell::MainLoop();
  EXPECT_EQ(plat::headless::Pending(), 0u);
  EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), DailyBytes("XXX") + DailyBytes(" ") +
                                                   DailyBytes("3/9/94", {{0, "Lunch at one"}, {1, "Call"}})));
}

}  // namespace
