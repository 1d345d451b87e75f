// Cut and paste of note bodies between days, the year view, and the day's
// planner in HDAILY.DAT. All of them work on the calendar's current day, the
// system date while the calendar runs.
#include "calendar/links.h"

#include <cstring>
#include <string>

#include "calendar/applet.h"
#include "calendar/daynote.h"
#include "calendar/grid.h"
#include "planner/planner.h"
#include "platform/core/input.h"
#include "platform/host/files.h"
#include "records/dailyrec.h"
#include "records/keylists.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/progswitch.h"
#include "ui/question.h"
#include "ui/widgets.h"

namespace calendar {

std::uint8_t NoteClipboard[notes::kBodyCells] = {};
bool clipboardFilled = false;

namespace {

constexpr const char* kNoteFile = "HAPPOINT.DAT";
using planner::kDailyFile;
// A planner deleted here matches no day and is never taken as free again.
constexpr const char* kDeletedHeading = " ";

// The current daily record: the heading and 17 empty rows.
void ResetDailyRecord(const std::string& heading) {
  planner::SetText(planner::dailyRecord.heading, heading);
  for (planner::DailyText& line : planner::dailyRecord.lines) planner::SetText(line, "");
}

// Counts HDAILY.DAT and looks for the current day's record.
void FindTodaysRecord() {
  planner::OpenDailyFile(kDailyFile);
  planner::CountDailyRecords();
  planner::CloseDailyFile();
  plat::IoResult();
  planner::plannerFound = planner::kFoundNone;
  planner::plannerRecord = 0;
  planner::FindDayPlanner();
}

}  // namespace

void CutDayNote() {
  std::uint32_t record = 0;
  if (FindNote(ui::TodayString(), Match::kLast, record)) {
    notes::OpenNoteFile(kNoteFile);
    notes::ReadNote(record);
    const bool read = plat::IoResult() == 0;
    notes::CloseNoteFile();
    if (read) {  // a record that could not be read leaves the clipboard as it was
      std::memcpy(NoteClipboard, notes::noteRecord.body, sizeof NoteClipboard);
      clipboardFilled = true;
    }
  }
  // The message shows on a day without a note too.
  ui::SetColor(0);
  ui::OutTextXY(250, 268, "   CUTTING NOTE");
  plat::Delay(600);
  ui::FillBox(240, 265, 400, 280, 0, 7, 1);
}

void PasteDayNote() {
  ui::SetColor(0);
  ui::OutTextXY(200, 268, "  PASTE TO THIS NOTE [Y/N] ?");
  ui::WaitKey();
  ui::FillBox(200, 265, 460, 280, 0, 7, 1);
  if (!ui::KeyIs('y')) return;  // the answer goes on to the later rows
  const std::string key = ui::TodayString();
  std::uint32_t record = 0;
  // The scan runs in any case and leaves the day's first note the current
  // note record; before anything was cut there is nothing to paste, and only
  // the write is left out.
  if (FindNote(key, Match::kFirst, record) && clipboardFilled) {
    notes::SetHeading(notes::noteRecord, key);
    std::memcpy(notes::noteRecord.body, NoteClipboard, sizeof NoteClipboard);
    notes::OpenNoteFile(kNoteFile);
    notes::WriteNote(record);
    notes::CloseNoteFile();
  }
  RedrawCalendar();
  ui::ClearEvent();
}

void YearView() {
  ui::SwitchToProgram("months.exe", "");
  DrawCalendarScreen();
  DrawMonthFrame();
  RefreshCalendar();
}

void ViewDayPlanner() {
  FindTodaysRecord();
  if (planner::plannerFound == planner::kFoundDay) planner::RunDailyPlanner();
  RedrawCalendar();
}

void AddDayPlanner() {
  FindTodaysRecord();
  // A new planner takes the lowest free record, else it is added at the end
  // with the checked write.
  if (planner::plannerFound != planner::kFoundDay) planner::MakeDayPlanner();
  planner::RunDailyPlanner();
  DrawCalendarScreen();
  DrawMonthFrame();
  LoadPlannerKeys();
  DrawMonthGrid(GridPass::kNumbers);
  DrawMonthGrid(GridPass::kSelection);
}

void DeleteDayPlanner() {
  if (ui::AskInQuestionBox(180, "DO YOU WANT TO DELETE THIS PLANNER [Y/N] ?")) {
    const std::string key = ui::TodayString();
    plat::IoResult();
    planner::OpenDailyFile(kDailyFile);
    for (const std::uint32_t r : RecordsKeyed(PlannerKeys, key, planner::dailyCount)) {
      // Only a record still keyed to the day is emptied (see DeleteDayNote).
      planner::ReadDaily(r);
      if (plat::IoResult() != 0 || planner::Text(planner::dailyRecord.heading) != key) continue;
      ResetDailyRecord(kDeletedHeading);
      planner::WriteDaily(r);
    }
    planner::CloseDailyFile();
    plat::IoResult();
  }
  DrawCalendarScreen();
  DrawMonthFrame();
  RefreshCalendar();
  ui::ClearEvent();
}

}  // namespace calendar
