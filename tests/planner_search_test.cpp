// The planner's record searches and the making of a day's record, on
// HDAILY.DAT fixtures.
#include <string>
#include <vector>

#include "planner/planner.h"
#include "planner_fixture.h"
#include "platform/headless/headless.h"
#include "records/dailyrec.h"
#include "ui/widgets.h"

namespace {

using dktest::DailyBytes;
using dktest::SameBytes;

class PlannerSearch : public dktest::PlannerTest {
 protected:
  // Row 0 repeats the heading, which lets a test tell from the record in memory that the whole
  // record was loaded and not just its key.
  void WriteFile(const std::vector<std::string>& headings, const std::string& name = "HDAILY.DAT") {
    std::string bytes;
    for (const std::string& h : headings) bytes += DailyBytes(h, {{0, "row of " + h}});
    dir.Write(name, bytes);
  }
  // Sets planner::dailyCount, the bound the searches scan to. The file is closed again afterwards,
  // so the searches that follow have to open it themselves.
  void Count() {
    planner::OpenDailyFile(planner::kDailyFile);
    planner::CountDailyRecords();
    planner::CloseDailyFile();
  }
};

// A record whose heading length is 0 but whose field still holds a key.
std::string EmptyHeadingOver(const std::string& key) {
  std::string r = DailyBytes(key);
  // Only the length byte is cleared; the key's characters stay behind it, as they would after a
  // text was shortened in place.
  r[0] = 0;
  return r;
}

TEST_F(PlannerSearch, SearchesTakeTheFirstExactMatch) {
  const std::string kFree = "XXX";
  struct Case {
    const char* what;
    std::vector<std::string> headings;
    int today, free;  // record found, -1 for none
  } cases[] = {
      {"new file", {kFree, kFree}, -1, 0},
      {"lower of two", {"3/8/94", "3/9/94", kFree, "3/9/94"}, 1, 2},
      {"deleted planners are neither", {" ", " ", "3/9/94"}, 2, -1},
      {"exact text only", {"3/9/94 ", "03/9/94", "3/9/1994", "xxx", ""}, -1, 4},
      {"empty file", {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.headings, "HDAILY.dat");  // the program spells it both ways
    Count();
    // The 77 is a marker: a search that finds nothing must leave plannerRecord as it was, and
    // plannerFound at 0.
    planner::plannerRecord = 77;
    planner::plannerFound = 0;
    planner::FindTodayPlanner();
    // A match for today sets plannerFound to 1, while the free search below sets it to 2. In the
    // "lower of two" case today is at records 1 and 3, and the search has to stop at 1.
    EXPECT_EQ(planner::plannerFound, c.today < 0 ? 0 : 1);
    EXPECT_EQ(planner::plannerRecord, c.today < 0 ? 77u : static_cast<std::uint32_t>(c.today));
    if (c.today >= 0) {
      EXPECT_EQ(planner::Text(planner::dailyRecord.lines[0]), "row of 3/9/94");
    }

    planner::plannerRecord = 77;
    planner::plannerFound = 0;
    planner::FindFreePlanner();
    EXPECT_EQ(planner::plannerFound, c.free < 0 ? 0 : 2);
    EXPECT_EQ(planner::plannerRecord, c.free < 0 ? 77u : static_cast<std::uint32_t>(c.free));
  }
}

TEST_F(PlannerSearch, AnEmptyHeadingIsFreeWhateverItsFieldHolds) {
  // Record 0 has the heading " " of a deleted planner, which is not free. Record 1 has length 0
  // with today's key still in its field, so it must not match today but must be taken as free.
  dir.Write("HDAILY.DAT", DailyBytes(" ") + EmptyHeadingOver("3/9/94"));
  Count();
  planner::FindTodayPlanner();
  EXPECT_EQ(planner::plannerFound, 0);
  planner::FindFreePlanner();
  EXPECT_EQ(planner::plannerFound, 2);
  EXPECT_EQ(planner::plannerRecord, 1u);
}

TEST_F(PlannerSearch, TodayKeepsTheStartDayWhileTheDaySearchFollowsTheDate) {
  WriteFile({"3/9/94", "12/25/94"});
  Count();
  // The fixture left todayKey at 3/9/94, so from here the key for today and the current date
  // disagree.
  ui::currentDate = ui::CurrentDate{1994, 12, 25, 0};  // the calendar moved on
  planner::FindTodayPlanner();
  // Today's search still goes by todayKey and stops at record 0, although todayText shows the new
  // date after the call. The day search goes by the current date and finds record 1.
  EXPECT_EQ(planner::plannerRecord, 0u);
  EXPECT_EQ(ui::todayText, "12/25/94");
  planner::FindDayPlanner();
  EXPECT_EQ(planner::plannerRecord, 1u);
  EXPECT_EQ(planner::plannerFound, 1);
}

TEST_F(PlannerSearch, SearchesReadOnlyTheCountedRecords) {
  WriteFile({"XXX", "3/9/94"});
  Count();
  WriteFile({"3/9/94", "3/9/94"});  // rewritten since the count
  // With a count of 0 not even record 0 may be looked at, although it now matches.
  planner::dailyCount = 0;
  planner::FindTodayPlanner();
  EXPECT_EQ(planner::plannerFound, 0);

  // A file shorter than counted: the scan stops at its end, and the record
  // still in memory from before is not taken for one of the file's.
  WriteFile({});
  planner::dailyCount = 3;
  planner::dailyRecord = planner::DailyRecord{};
  // The matching key is put in memory by hand. A search that compared the record after a failed
  // read would report a planner that the empty file does not have.
  planner::SetText(planner::dailyRecord.heading, "3/9/94");
  planner::FindTodayPlanner();
  EXPECT_EQ(planner::plannerFound, 0);
}

TEST_F(PlannerSearch, LargeFilesAreSearchedToTheirLastRecord) {
  constexpr int kRecords = 200;
  const auto build = [](int records, int today, int free) {
    std::string bytes;
    for (int i = 0; i < records; ++i) {
      // All other records get a key such as 1/17/95, whose year keeps it from ever matching
      // 3/9/94.
      const std::string heading = i == today ? "3/9/94" : i == free ? "" : "1/" + std::to_string(i) + "/95";
      bytes += DailyBytes(heading, {{0, "row " + std::to_string(i)}});
    }
    return bytes;
  };
  struct Case {
    int inFile, today, free;
    int found;  // -1: none
    // A successful search leaves the matching record in memory, and a failed one leaves the last
    // record it could read. For 100 records with today at 150, no record carries the date, so row
    // 99 stays.
    int left;   // the record left in memory
  } cases[] = {
      {kRecords, 0, 1, 0, 0},          {kRecords, 63, 64, 63, 63},       {kRecords, 64, 63, 64, 64},
      {kRecords, 128, 130, 128, 128},  {kRecords, 199, 198, 199, 199},   {kRecords, -1, -1, -1, 199},
      {100, 99, -1, 99, 99},           {100, 150, -1, -1, 99},           {70, 69, -1, 69, 69},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inFile << " " << c.today);
    dir.Write("HDAILY.DAT", build(c.inFile, c.today, c.free));
    planner::dailyCount = kRecords;  // counted before the file shrank, for some rows
    planner::plannerFound = 0;
    planner::plannerRecord = 0;
    planner::FindTodayPlanner();
    EXPECT_EQ(planner::plannerFound, c.found < 0 ? 0 : 1);
    EXPECT_EQ(planner::plannerRecord, static_cast<std::uint32_t>(c.found < 0 ? 0 : c.found));
    EXPECT_EQ(planner::Text(planner::dailyRecord.lines[0]), "row " + std::to_string(c.left));
    if (c.free >= 0) {
      planner::FindFreePlanner();
      EXPECT_EQ(planner::plannerRecord, static_cast<std::uint32_t>(c.free));
    }
  }
}

TEST_F(PlannerSearch, NewPlannersTakeTheLowestFreeRecordThenGoOnTheEnd) {
  // Record 0 is free, record 1 is a deleted planner and record 2 is free with an old row in it.
  // The first two days therefore take 0 and 2, and the next two go on the end as 3 and 4.
  dir.Write("HDAILY.DAT", DailyBytes("XXX") + DailyBytes(" ") + DailyBytes("XXX", {{4, "old"}}));
  const struct {
    int month, day;
    std::uint32_t record;
  } days[] = {{3, 9, 0}, {3, 10, 2}, {4, 1, 3}, {4, 2, 4}};
  std::string expect = dir.Read("HDAILY.DAT");
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    ui::currentDate = ui::CurrentDate{1994, d.month, d.day, 0};
    // Counted anew for each day, because the planner added for the day before may have made the
    // file longer.
    Count();
    planner::MakeDayPlanner();
    EXPECT_EQ(planner::plannerRecord, d.record);
    const std::string key = std::to_string(d.month) + "/" + std::to_string(d.day) + "/94";
    // The expected record has no rows at all, so reusing record 2 must also wipe its "old" row.
    const std::string made = DailyBytes(key);
    // A record number inside the file replaces those bytes. Otherwise the record starts exactly
    // where the file ends and is added there.
    if (d.record * planner::kDailyRecordSize < expect.size())
      expect.replace(d.record * planner::kDailyRecordSize, made.size(), made);
    else
      expect += made;
    EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), expect));
  }
}

TEST_F(PlannerSearch, ANewPlannerThatCannotBeAddedEndsTheRunWithTheReport) {
  Count();  // there is no HDAILY.DAT
  testing::internal::CaptureStderr();
  // With nothing counted there is no free record, so the planner would go in as record 0. The file
  // is not open, and the run ends in WriteDaily without creating one.
  EXPECT_EQ(dktest::ExitCodeOf([] { planner::MakeDayPlanner(); }), 103);
  EXPECT_EQ(dktest::WithoutRescueLine(testing::internal::GetCapturedStderr()), "Runtime error 103 at WriteDaily.\n");
  EXPECT_FALSE(dir.Exists("HDAILY.DAT"));
}

}  // namespace
