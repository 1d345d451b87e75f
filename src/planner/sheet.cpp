// The planner sheet: 17 hour rows beside their labels, one record's rows on
// them, and the line edit of one row.
#include "planner/sheet.h"

#include <string>

#include "planner/planner.h"
#include "platform/host/files.h"
#include "records/dailyrec.h"
#include "records/hours.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace planner {

namespace {

using state::Settings;

// The row edit takes 61 typed characters; the 62nd key is ignored.
constexpr int kLineMaxLen = 62;
constexpr int kRowTextColumn = kRowTextX / 8;

// Row 0 carries the first hour; after 12 comes 1. A first hour outside 1-12
// is counted on unchanged (0:00, or 14:00 up to 30:00). Beside the first 12:00
// stands PM, beside a later one AM.
void DrawHourLabels() {
  bool pmDrawn = false;
  for (int r = 0; r < kDailyLines; ++r) {
    const int y = RowTextY(r);
    const int h = RowHour(Settings.firstHour, r);
    const std::string digits = std::to_string(h);
    // A label longer than one character sits where a two-digit one does.
    ui::OutTextXY(digits.size() == 1 ? 33 : 25, y, digits + ":00");
    if (h == 12) {
      ui::OutTextXY(70, y, pmDrawn ? "AM" : "PM");
      pmDrawn = true;
    }
  }
}

// Reads record plannerRecord; false when it cannot be read.
bool ReadPlannerRecord() {
  plat::IoResult();  // the read below decides, not an older failure
  OpenDailyFile(kDailyFile);
  ReadDaily(plannerRecord);
  const bool read = plat::IoResult() == 0;
  CloseDailyFile();
  return read;
}

}  // namespace

void DrawPlannerScreen() {
  state::LoadSettings();
  ui::SetPalette(2, Settings.paletteTwo);

  // The marks take the colour of the sheet's lines.
  ui::DrawScreenFrame({45, 600, 30, 610}, Settings.panelText);
  ui::FillBox(19, 41, 620, 325, Settings.panelText, Settings.panelFill, ui::kSolidFill);
  ui::Rectangle(20, 43, 618, 324);
  ui::Rectangle(95, 43, 618, 324);
  ui::OutTextXY(5, 2, "ESC");
  ui::OutTextXY(70, 54, "AM");
  DrawHourLabels();
  ui::OutTextXY(70, 340, "DESKWARD 1.6");  // this bar has always read so, without PLUS
  ui::OutTextXY(250, 2, "  [DAILY PLANNER]");

  ui::FillBox(0, 14, 720, 34, 0, Settings.barColour, ui::kSolidFill);
  ui::DrawButton(10, 17, 60, 30, 0, 7, "Help");
  if (Settings.printerOption == 1) ui::DrawButton(80, 17, 140, 30, 0, 7, "Alarm");

  ui::SetColor(0);
  ui::DrawDateBanner(135, 2);
  ui::DrawClock(525, 1, 0);

  // A frame around every row, drawn by stepping a bar down the sheet.
  ui::BarInit(98, 49, 515, 1, 1, 16, 0);
  for (int r = 1; r < kDailyLines; ++r) ui::BarDown();

  ui::SetColor(0);
  ui::BarInit(99, 50, 513, 0, Settings.panelFill, 14, 1);
}

void ShowPlannerRecord() {
  if (!ReadPlannerRecord()) return;
  ui::SetColor(Settings.panelText);
  for (int r = 0; r < kDailyLines; ++r) ui::OutTextXY(kRowTextX, RowTextY(r), Text(dailyRecord.lines[r]));
}

void EditPlannerLine() {
  // Without the record there is nothing to edit, and writing the record in
  // memory would put another day's rows in its place.
  if (ReadPlannerRecord()) {
    ShowPlannerRecord();
    DailyText& row = dailyRecord.lines[plannerRow];
    const std::string stored = Text(row);
    ui::LineInput(kRowTextColumn, RowTextY(plannerRow), kLineMaxLen, stored);
    // The entry opens on at most 61 characters of a longer row; a row left as
    // it opened keeps its stored bytes, the part past the entry included.
    const bool untouched =
        ui::lineText == stored.substr(0, stored.size() > kLineMaxLen ? kLineMaxLen - 1 : stored.size());
    if (!untouched) SetText(row, ui::lineText);
    OpenDailyFile(kDailyFile);
    WriteDaily(plannerRecord);
    CloseDailyFile();
  }
  ui::EventState.key = 0;
  ui::EventState.extKey = 0;
}

}  // namespace planner
