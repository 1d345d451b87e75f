// ALARMS.TXT: the lines read back, rows turned on and off, odd lines and odd
// files, and whole-file writes.
#include <sys/stat.h>

#include <string>

#include "harness.h"
#include "records/alarmrows.h"

namespace {

using alarms::AlarmOn;
using alarms::AlarmRows;

TEST(AlarmRowsTest, LinesReadBackWithDefaultsOddLinesAndRepeats) {
  dktest::ScratchDir dir;
  // Any letter case of the name; CR LF or LF; a later line of the same row wins.
  dir.Write("alarms.txt",
            "3/7/94 9 off\r\n"
            "3/7/94 10 on\n"
            "12/25/26 17 OFF\n"
            "03/7/94 1 off\n"       // leading zero: not a day key
            "3/7/94 18 off\n"       // no row 18
            "3/7/94 0 off\n"
            "3/7/94 09 off\n"
            "3/7/94 2 of\n"
            "3/7/94 3 off extra\n"
            "2/30/94 4 off\n"       // no such day
            "\n"
            "  3/7/94\t11  off  \r\n"
            "3/7/94 9 on\n"
            "3/7/94 10 off");      // no line end at the end
  AlarmRows rows;
  std::string error;
  ASSERT_TRUE(alarms::ReadAlarmRows(rows, error)) << error;
  EXPECT_EQ(alarms::FormatAlarmRows(rows),
            "3/7/94 9 on\r\n3/7/94 10 off\r\n12/25/26 17 off\r\n3/7/94 11 off\r\n");
  EXPECT_TRUE(AlarmOn(rows, "3/7/94", 9));
  EXPECT_FALSE(AlarmOn(rows, "3/7/94", 10));
  EXPECT_FALSE(AlarmOn(rows, "3/7/94", 11));
  EXPECT_FALSE(AlarmOn(rows, "12/25/26", 17));
  for (int row : {1, 2, 3, 4, 12})
    EXPECT_TRUE(AlarmOn(rows, "3/7/94", row)) << row;
  EXPECT_TRUE(AlarmOn(rows, "3/8/94", 10));
}

TEST(AlarmRowsTest, MissingFileRingsEverythingAndOddFilesAreRefused) {
  dktest::ScratchDir dir;
  AlarmRows rows;
  std::string error;
  ASSERT_TRUE(alarms::ReadAlarmRows(rows, error));
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_TRUE(AlarmOn(rows, "1/1/00", 1));

  ASSERT_EQ(::mkfifo((dir.path() + "/ALARMS.TXT").c_str(), 0600), 0);
  rows.rows.push_back({"1/1/00", 1, false});
  EXPECT_FALSE(alarms::ReadAlarmRows(rows, error));  // a FIFO: no wait, no lines
  EXPECT_NE(error.find("ALARMS.TXT"), std::string::npos);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_NE(alarms::WriteAlarmRows(rows), 0);  // nor written over
}

TEST(AlarmRowsTest, SetAndWriteKeepOrderAndTheFileWhole) {
  dktest::ScratchDir dir;
  AlarmRows rows;
  alarms::SetAlarm(rows, "1/2/27", 5, false);
  alarms::SetAlarm(rows, "1/1/27", 17, false);
  alarms::SetAlarm(rows, "1/2/27", 5, true);
  alarms::SetAlarm(rows, "1/2/27", 0, false);   // no such rows: left alone
  alarms::SetAlarm(rows, "1/2/27", 18, false);
  alarms::SetAlarm(rows, "", 3, false);
  ASSERT_EQ(alarms::WriteAlarmRows(rows), 0);
  EXPECT_EQ(dir.Read("ALARMS.TXT"), "1/2/27 5 on\r\n1/1/27 17 off\r\n");

  // An existing file of another spelling is the one replaced.
  dir.Write("Alarms.txt", "junk\n");
  ASSERT_EQ(::remove((dir.path() + "/ALARMS.TXT").c_str()), 0);
  alarms::SetAlarm(rows, "1/1/27", 1, false);
  ASSERT_EQ(alarms::WriteAlarmRows(rows), 0);
  EXPECT_FALSE(dir.Exists("ALARMS.TXT"));
  EXPECT_EQ(dir.Read("Alarms.txt"), "1/2/27 5 on\r\n1/1/27 17 off\r\n1/1/27 1 off\r\n");
  AlarmRows back;
  std::string error;
  ASSERT_TRUE(alarms::ReadAlarmRows(back, error));
  EXPECT_FALSE(AlarmOn(back, "1/1/27", 1));
}

}  // namespace
