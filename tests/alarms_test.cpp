// dkward --alarms --print: which planner hours, reminders and notes are due
// at a minute under which settings, and the state that has each announced once.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "envguard.h"
#include "exchange/alarms_run.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/host/settings.h"

namespace fs = std::filesystem;

namespace {

using dktest::DailyBytes;
using dktest::Drain;
using dktest::Outcome;
using dktest::NoteBytes;
using dktest::Repeat;

// DKWARD.cfg as the creator writes it, with the planner's first hour.
std::string Config(int firstHour) {
  // The first hour is the seventeenth of nineteen CR LF lines, and the empty ones count, so adding
  // or dropping a line would move it.
  return "1\r\n1\r\n\r\n\r\n0\r\n\r\n1\r\n1\r\n0\r\n7\r\n0\r\n3\r\n3\r\n0\r\n0\r\n1\r\n" + std::to_string(firstHour) +
         "\r\n0\r\n2\r\n";
}

// Rows of a planner: row number and text, the rest empty.
std::vector<std::string> Rows(std::initializer_list<std::pair<int, std::string>> rows) {
  // A planner has 17 rows, indexed 0 to 16. The index is not checked, so callers must stay in that
  // range.
  std::vector<std::string> lines(17);
  for (const auto& [row, text] : rows) lines[static_cast<std::size_t>(row)] = text;
  return lines;
}

class AlarmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("XDG_STATE_HOME", dir.path() + "/state");
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/platform.conf");
    // These variables also supply settings, so values from the caller's environment would upset
    // the expected defaults. They are cleared before the reload below.
    for (const char* v : {"DKWARD_ALARM_LEAD", "DKWARD_ALARM_REMINDERS", "DKWARD_ALARM_NOTE"}) env.Set(v, std::nullopt);
    plat::ReloadConfig();
    dir.Write("DKWARD.cfg", Config(6));
    dir.Write("HREMIND.DAT", Repeat(NoteBytes(""), 15));
    dir.Write("HAPPOINT.DAT", NoteBytes("XXX"));
    // The first record's key XXX matches no day, so the wanted record is not simply the one at the
    // start of the file. Row 5 holds spaces only.
    dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes("12/30/26", Rows({{4, "Dentist"}, {5, "   "}})));
  }
  void TearDown() override { plat::ReloadConfig(); }

  // Replaces the whole of platform.conf, so a setting left out of text returns to its default. The
  // reload is needed for the next run to see the change.
  void Settings(const std::string& text) {
    dir.Write("platform.conf", text);
    plat::ReloadConfig();
  }

  // One run at the minute now, made in this process with its output caught in temporary files.
  // With print false the announcements go to the notification service instead of out.
  Outcome Alarms(const std::string& now, bool print = true) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = exchange::RunAlarms({now, print}, out, err);
    return {code, Drain(out), Drain(err)};
  }

  std::string State() const { return dir.Read("state/deskward/announced"); }

  // Members are destroyed in reverse order, so env goes before the directory its values point
  // into.
  dktest::ScratchDir dir;
  dktest::EnvGuard env;
};

struct Case {
  const char* what;
  int firstHour;          // -1: no DKWARD.cfg
  const char* settings;  // platform.conf
  std::vector<std::pair<std::string, std::vector<std::string>>> planners;  // day key, rows
  const char* now;
  const char* printed;
};

// A row's time is the first hour plus its index, running on past midnight: 13 + 16 = 29 is 05:00
// the next morning. With the default lead of 10, a row at 10:00 is due from 09:50 to 10:59. At
// 10:00 sharp it is still on time, while at 10:59 it is marked late.
TEST_F(AlarmsTest, WhatIsDueAtAMinute) {
  const auto dentist = std::make_pair(std::string("12/30/26"), Rows({{4, "Dentist"}}));
  const std::vector<Case> cases = {
      {"before the lead time", 6, "", {dentist}, "2026-12-30T09:49", ""},
      {"lead time begins", 6, "", {dentist}, "2026-12-30T09:50", "10:00 Dentist\n"},
      {"the hour begins", 6, "", {dentist}, "2026-12-30T10:00", "10:00 Dentist\n"},
      {"missed, within the hour", 6, "", {dentist}, "2026-12-30T10:59", "10:00 Dentist (late)\n"},
      {"missed by an hour", 6, "", {dentist}, "2026-12-30T11:00", ""},
      {"another day", 6, "", {dentist}, "2026-12-31T09:50", ""},
      {"longer lead", 6, "alarm.lead = 120\n", {dentist}, "2026-12-30T08:00", "10:00 Dentist\n"},
      {"no lead: not before", 6, "alarm.lead = 0\n", {dentist}, "2026-12-30T09:59", ""},
      {"no lead: at the hour", 6, "alarm.lead = 0\n", {dentist}, "2026-12-30T10:00", "10:00 Dentist\n"},
      {"no planner for the day", 6, "", {}, "2026-12-30T09:50", ""},
      {"first hour 6, first row", 6, "", {{"12/30/26", Rows({{0, "Run"}})}}, "2026-12-30T05:50", "06:00 Run\n"},
      {"first hour 6, last row", 6, "", {{"12/30/26", Rows({{16, "Bed"}})}}, "2026-12-30T21:55", "22:00 Bed\n"},
      {"first hour 0, first row from the evening before", 0, "", {{"12/30/26", Rows({{0, "Midnight"}})}},
       "2026-12-29T23:50", "00:00 Midnight\n"},
      {"first hour 0, last row", 0, "", {{"12/30/26", Rows({{16, "Tea"}})}}, "2026-12-30T15:50", "16:00 Tea\n"},
      {"first hour 13, labelled 1, is one in the afternoon", 13, "", {{"12/30/26", Rows({{0, "Lunch"}})}},
       "2026-12-30T12:55", "13:00 Lunch\n"},
      {"first hour 13, last row: the next morning", 13, "", {{"12/30/26", Rows({{16, "Early tea"}})}},
       "2026-12-31T04:50", "05:00 Early tea\n"},
      {"no DKWARD.cfg: the creator's first hour, after 13", -1, "", {dentist}, "2026-12-30T09:50", "10:00 Dentist\n"},
      {"first hour 10: the last rows are past midnight", 10, "", {{"12/30/26", Rows({{16, "Night bus"}})}},
       "2026-12-31T01:50", "02:00 Night bus\n"},
      {"the first of two records of the day", 6, "",
       {{"12/30/26", Rows({{4, "Dentist"}})}, {"12/30/26", Rows({{4, "Ignored"}})}}, "2026-12-30T09:55",
       "10:00 Dentist\n"},
      {"two rows in the window, in their order", 6, "alarm.lead = 60\n",
       {{"12/30/26", Rows({{5, "Eleven"}, {4, "Ten"}})}}, "2026-12-30T10:00", "10:00 Ten\n11:00 Eleven\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Many cases announce the same Dentist row. Without this, the state left by one case would
    // silence the next.
    fs::remove_all(dir.path() + "/state");
    Settings(c.settings);
    // The file left by SetUp or the previous case has to go, or a first hour of -1 would not test
    // a missing one.
    fs::remove(dir.path() + "/DKWARD.cfg");
    if (c.firstHour >= 0) dir.Write("DKWARD.cfg", Config(c.firstHour));
    std::string daily = DailyBytes("XXX");
    // Records are appended in the order given, which the case with two records of one day relies
    // on.
    for (const auto& [key, rows] : c.planners) daily += DailyBytes(key, rows);
    dir.Write("HDAILY.DAT", daily);
    const Outcome o = Alarms(c.now);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, c.printed);
    EXPECT_EQ(o.err, "");
  }
}

TEST_F(AlarmsTest, RemindersAndTheNoteOnceADayFromTheirTime) {
  // Today's reminders whichever slot they stand in, a one-digit day followed
  // by the space of " - " included; a reminder of another day is not.
  dir.Write("HREMIND.DAT", NoteBytes("1/15 - Not today") + NoteBytes("1/5 - Dentist", {"Bring the card."}, 54) +
                               Repeat(NoteBytes(""), 3) + NoteBytes("01/05 Rent") + Repeat(NoteBytes(""), 9));
  // The note is chosen by its day key, so yesterday's record is passed over. The empty first line
  // of today's is left out of what is printed.
  dir.Write("HAPPOINT.DAT", NoteBytes("1/4/27", {"yesterday"}) + NoteBytes("1/5/27", {"", "Lunch with Ann"}));
  // Reminders come in slot order, with body lines indented by two spaces.
  const std::string reminders = "1/5 - Dentist\n  Bring the card.\n01/05 Rent\n";
  EXPECT_EQ(Alarms("2027-01-05T08:59").out, "");
  EXPECT_EQ(Alarms("2027-01-05T09:00").out, reminders);
  EXPECT_EQ(Alarms("2027-01-05T09:01").out, "");

  // Another time, and the note with them.
  fs::remove_all(dir.path() + "/state");
  Settings("alarm.reminders = 7:30\nalarm.note = yes\n");
  EXPECT_EQ(Alarms("2027-01-05T07:29").out, "");
  // Unlike a planner row, a reminder does not lapse after an hour: at 18:00, long after 7:30, it
  // is still announced, and without a late mark.
  EXPECT_EQ(Alarms("2027-01-05T18:00").out, reminders + "Appointment\n  Lunch with Ann\n");
  EXPECT_EQ(Alarms("2027-01-05T18:01").out, "");
  // A reminder written later in the day is announced; those announced are not.
  dir.Write("HREMIND.DAT", NoteBytes("1/5 - Dentist", {"Bring the card."}, 54) + NoteBytes("1/5 - Call Bob") +
                               Repeat(NoteBytes(""), 13));
  // Dentist has moved from slot 1 to slot 0 and still stays silent, so what was announced must not
  // be remembered by slot.
  EXPECT_EQ(Alarms("2027-01-05T19:00").out, "1/5 - Call Bob\n");
}

TEST_F(AlarmsTest, EachOnceHoweverOftenItRunsAndTheStateIsPruned) {
  // A line of eight days ago goes, one of six days ago stays.
  fs::create_directories(dir.path() + "/state/deskward");
  dir.Write("state/deskward/announced", "2026-12-22 10:00 row Old\n2026-12-24 10:00 row Recent\nnot a line\n");
  EXPECT_EQ(Alarms("2026-12-30T09:45").out, "");
  // The file is pruned even by a run that announces nothing, and the line that cannot be read is
  // dropped with the old one.
  EXPECT_EQ(State(), "2026-12-24 10:00 row Recent\n");
  EXPECT_EQ(Alarms("2026-12-30T09:50").out, "10:00 Dentist\n");
  // These minutes cross from the lead time into the hour itself. The announcement made at 09:50
  // covers both.
  for (const char* now : {"2026-12-30T09:51", "2026-12-30T09:59", "2026-12-30T10:00", "2026-12-30T10:30"})
    EXPECT_EQ(Alarms(now).out, "") << now;
  EXPECT_EQ(State(), "2026-12-24 10:00 row Recent\n2026-12-30 10:00 row Dentist\n");
  // The row changed: a new announcement.
  dir.Write("HDAILY.DAT", DailyBytes("12/30/26", Rows({{4, "Dentist at 10:15"}})));
  // The remembered line includes the row's text, so an edit makes it a new item. The time still
  // comes from the row, and the 10:15 in the text has no effect.
  EXPECT_EQ(Alarms("2026-12-30T10:31").out, "10:00 Dentist at 10:15 (late)\n");

  // Asleep from 9:45 to 10:20: late, once; asleep past 11:00: never.
  fs::remove_all(dir.path() + "/state");
  dir.Write("HDAILY.DAT", DailyBytes("12/30/26", Rows({{4, "Dentist"}, {6, "Lunch"}})));
  EXPECT_EQ(Alarms("2026-12-30T09:45").out, "");
  EXPECT_EQ(Alarms("2026-12-30T10:20").out, "10:00 Dentist (late)\n");
  EXPECT_EQ(Alarms("2026-12-30T10:21").out, "");
  // Lunch in row 6 is 12:00 and could be announced until 12:59. By 13:05 it has lapsed, and the
  // state below gets no line for it.
  EXPECT_EQ(Alarms("2026-12-30T13:05").out, "");
  EXPECT_EQ(State(), "2026-12-30 10:00 row Dentist\n");
}

TEST_F(AlarmsTest, RowsTurnedOffInTheAlarmRowsFileStaySilent) {
  dir.Write("HDAILY.DAT", DailyBytes("12/30/26", Rows({{4, "Dentist"}, {5, "Gym"}})));
  // Rows in this file count from 1, while Rows() counts from 0: row 5 here is Dentist at index 4,
  // and row 6 is Gym. The last line names another day and must not silence Gym.
  dir.Write("ALARMS.TXT", "12/30/26 5 off\r\n12/30/26 6 on\r\n12/31/26 6 off\r\n");
  // With a lead of 70 minutes, 11:00 is due from 09:50, so at 09:55 both rows are in their window
  // and the missing Dentist is down to the file.
  Settings("alarm.lead = 70\n");
  EXPECT_EQ(Alarms("2026-12-30T09:55").out, "11:00 Gym\n");
}

TEST_F(AlarmsTest, OddStateFilesCostAtMostOneRepeat) {
  struct Odd {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture anything. It returns void
    // because ASSERT_EQ in the FIFO entry requires that.
    void (*make)(const std::string& path);
    bool repeats;
  };
  const std::vector<Odd> odd = {
      {"missing", [](const std::string&) {}, true},
      {"empty", [](const std::string& p) { std::fclose(std::fopen(p.c_str(), "w")); }, true},
      {"cut in half",
       [](const std::string& p) {
         // The cut line lacks both the end of its text and its line end, so it does not count as
         // Dentist having been announced.
         std::FILE* f = std::fopen(p.c_str(), "w");
         std::fputs("2026-12-30 10:00 row Dent", f);
         std::fclose(f);
       },
       true},
      {"whole", [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "w");
         std::fputs("2026-12-30 10:00 row Dentist\n", f);
         std::fclose(f);
       },
       false},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
  };
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.what);
    fs::remove_all(dir.path() + "/state");
    // The make functions create the file but not its parent directories.
    fs::create_directories(dir.path() + "/state/deskward");
    o.make(dir.path() + "/state/deskward/announced");
    const Outcome first = Alarms("2026-12-30T09:55");
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.out, o.repeats ? "10:00 Dentist\n" : "");
    // Silence here shows that the first run left a usable state, whatever it found. The check
    // below adds that even the FIFO was replaced by a regular file.
    EXPECT_EQ(Alarms("2026-12-30T09:56").out, "");
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/state/deskward/announced"));
  }

  // A directory in its place: announced, then told that it cannot be kept.
  fs::remove_all(dir.path() + "/state");
  fs::create_directories(dir.path() + "/state/deskward/announced");
  const Outcome o = Alarms("2026-12-30T09:55");
  // Failing to keep the state gives exit code 1, although the announcement itself has already been
  // printed.
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "10:00 Dentist\n");
  EXPECT_NE(o.err.find("cannot be remembered"), std::string::npos) << o.err;
}

// The planners' records are found by one pass and then remembered while the
// file stays as it was; any change, or a remembered record that no longer
// carries its day, sends the next run through the file again.
TEST_F(AlarmsTest, RememberedRecordsFollowTheFile) {
  dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes("12/30/26", Rows({{4, "Dentist"}})) +
                              DailyBytes("12/31/26", Rows({{0, "Run"}})));
  // A file changed within the last two seconds is not remembered: a coarse
  // file-system clock could hide a second change.
  EXPECT_EQ(Alarms("2026-12-30T09:50").out, "10:00 Dentist\n");
  EXPECT_FALSE(dir.Exists("state/deskward/record-index"));
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  // Nothing is printed because Dentist was announced a minute ago, but the planner file is now old
  // enough for this run to write the index.
  EXPECT_EQ(Alarms("2026-12-30T09:51").out, "");
  const std::string index = dir.Read("state/deskward/record-index");
  // After the file's stamp and name come yesterday, today and tomorrow, each with its record
  // number counted from 0, or "-" for none. Yesterday matters because its last rows can fall past
  // midnight, and tomorrow because a lead can reach back over midnight.
  EXPECT_TRUE(std::regex_match(index, std::regex("[0-9:.]+ HDAILY.DAT 12/29/26=- 12/30/26=1 12/31/26=2\n"))) << index;

  // A row written in place, the file's size unchanged.
  {
    // Opening with both in and out keeps the existing contents, where out alone would empty the
    // file. The end of the block closes the stream, so the bytes are written before the next run.
    std::fstream f(dir.path() + "/HDAILY.DAT", std::ios::in | std::ios::out | std::ios::binary);
    // Record 1 starts one record size into the file, after the XXX record.
    f.seekp(planner::kDailyRecordSize);
    const std::string record = DailyBytes("12/30/26", Rows({{4, "Dentist"}, {5, "Gym"}}));
    f.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
  Settings("alarm.lead = 70\n");
  // Gym appears only if the changed record was read again. Dentist was announced at 09:50 and
  // stays silent.
  EXPECT_EQ(Alarms("2026-12-30T09:52").out, "11:00 Gym\n");

  // A remembered line of this very file whose records carry other days.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(Alarms("2026-12-30T09:53").out, "");
  std::string line = dir.Read("state/deskward/record-index");
  // The stamp is kept, so the line still seems to fit the file. It now sends 12/30 to record 2,
  // which carries 12/31, and 12/31 to record 0, which carries XXX. Only comparing the day key in
  // the record reveals this.
  line = std::regex_replace(line, std::regex("12/30/26=1 12/31/26=2"), "12/30/26=2 12/31/26=0");
  dir.Write("state/deskward/record-index", "junk\n" + line);
  // Both rows were announced earlier, so without this the run would print nothing and prove
  // nothing.
  fs::remove(dir.path() + "/state/deskward/announced");
  EXPECT_EQ(Alarms("2026-12-30T09:54").out, "10:00 Dentist\n11:00 Gym\n");
}

// Without a notification service nothing counts as announced: the next run
// that reaches one announces it.
TEST_F(AlarmsTest, NoNotificationServiceEndsWithOneAndKeepsItDue) {
  // No socket exists at this path, so the connection fails and the test never reaches the
  // desktop's real session bus.
  env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.path() + "/no-bus");
  const Outcome o = Alarms("2026-12-30T09:50", false);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  // rfind with position 0 tests whether the message starts with this prefix.
  EXPECT_EQ(o.err.rfind("dkward: ", 0), 0u) << o.err;
  EXPECT_FALSE(dir.Exists("state/deskward/announced"));
  EXPECT_EQ(Alarms("2026-12-30T09:51").out, "10:00 Dentist\n");
}

TEST_F(AlarmsTest, BadTimesAndSettings) {
  // In order: a space instead of T, a day that does not exist, hour 24, a one-digit hour and a
  // plain word. Each gives exit code 2, apart from the 1 of a run that fails later.
  for (const char* now : {"2026-12-30 09:50", "2026-02-30T09:50", "2026-12-30T24:00", "2026-12-30T9:50", "now"}) {
    const Outcome o = Alarms(now);
    EXPECT_EQ(o.code, 2) << now;
    EXPECT_NE(o.err.find("--now wants"), std::string::npos) << now;
  }
  // Times are expected in minutes after midnight: 9:00 is 540, and 23:59 is 23 * 60 + 59 = 1439.
  struct Setting {
    const char* text;
    int lead, reminders;
    bool note;
  };
  // Limits are inclusive, so a lead of 1440 is taken and 1441 is not. A value that cannot be used
  // falls back to its default. An hour may have one digit, as in 0:00, but minutes need two, so
  // 9:5 is refused.
  for (const Setting& s : std::vector<Setting>{
           {"", 10, 540, false},
           {"alarm.lead = 0\nalarm.reminders = 0:00\nalarm.note = YES\n", 0, 0, true},
           {"alarm.lead = 1440\nalarm.reminders = 23:59\nalarm.note = no\n", 1440, 1439, false},
           {"alarm.lead = 1441\nalarm.reminders = 24:00\nalarm.note = on\n", 10, 540, false},
           {"alarm.lead = -5\nalarm.reminders = 9:5\nalarm.note =\n", 10, 540, false},
           {"alarm.lead = ten\nalarm.reminders = 09:60\n", 10, 540, false},
       }) {
    Settings(s.text);
    const plat::PlatformSettings& c = plat::Config();
    EXPECT_EQ(c.alarmLead, s.lead) << s.text;
    EXPECT_EQ(c.alarmReminders, s.reminders) << s.text;
    EXPECT_EQ(c.alarmNote, s.note) << s.text;
  }
  // platform.conf still holds the unusable lead "ten" from the last case, so the 30 can come only
  // from the variable, once the settings are reloaded.
  env.Set("DKWARD_ALARM_LEAD", "30");
  plat::ReloadConfig();
  EXPECT_EQ(plat::Config().alarmLead, 30);
}

}  // namespace
