// The day's note: the view, Add, Update and Delete. A record of HAPPOINT.DAT
// belongs to the day whose key its heading equals exactly; a record with an
// empty heading is free.
#include "calendar/daynote.h"

#include <array>
#include <string_view>

#include "calendar/applet.h"
#include "calendar/calendar.h"
#include "calendar/grid.h"
#include "notes/editor.h"
#include "platform/host/files.h"
#include "records/keylists.h"
#include "records/noterec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/question.h"
#include "ui/widgets.h"

namespace calendar {

namespace {

using state::Settings;
using ui::EventState;

constexpr const char* kNoteFile = "HAPPOINT.DAT";
constexpr int kViewRows = 15;
constexpr int kViewColumns = 49;

// The editor over the note panel: columns 9 on, rows 9 to 24, 49 a line.
void EditDayNote() { notes::NoteEditor(9, 9, 50, 15, 4); }

// The current note record: the heading, and every body cell 0.
void ResetNoteRecord(const std::string& heading) {
  notes::SetHeading(notes::noteRecord, heading);
  for (std::uint8_t& cell : notes::noteRecord.body) cell = 0;
}

void DrawEditingPanel() {
  ui::FillBox(72, 75, 580, 310, 0, 0, 1);
  ui::FillBox(60, 70, 570, 298, 0, 0, 1);
  ui::FillBox(62, 60, 568, 300, Settings.panelText, Settings.panelFill, 1);
  ui::FillBox(62, 60, 568, 91, 0, 3, 1);
  ui::Rectangle(61, 60, 569, 92);
  ui::Line(60, 92, 570, 92);
  ui::DrawDateBanner(320, 70);
}

struct Found {
  bool any = false;
  std::uint32_t record = 0;
};
// For each of the headings, the first or the last record of HAPPOINT.DAT
// below noteCount that carries it, in one reading of the file.
template <std::size_t N>
std::array<Found, N> FindHeadings(const std::array<std::string, N>& headings, Match which) {
  std::array<Found, N> found{};
  ScanHeadings(kNoteFile, notes::kNoteRecordSize, notes::noteCount, [&](std::uint32_t r, std::string_view h) {
    bool all = which == Match::kFirst;
    for (std::size_t i = 0; i < N; ++i) {
      if (h == headings[i] && !(which == Match::kFirst && found[i].any)) found[i] = Found{true, r};
      all = all && found[i].any;
    }
    return !all;  // the first of each found: nothing later can change that
  });
  return found;
}

}  // namespace

bool FindNote(const std::string& heading, Match which, std::uint32_t& record) {
  const Found found = FindHeadings<1>({heading}, which)[0];
  if (found.any) record = found.record;
  if (notes::noteCount > 0) {
    notes::OpenNoteFile(kNoteFile);
    notes::ReadNote(found.any && which == Match::kFirst ? record : notes::noteCount - 1);
    notes::CloseNoteFile();
    plat::IoResult();
  }
  return found.any;
}

bool FindFirstNote(const std::string& heading, std::uint32_t& record) {
  // While the key list covers the file, it answers for a day key without a
  // reading of the headings; the current note record ends as the reading
  // would leave it.
  if (NoteKeys.size != notes::noteCount || heading.empty() || heading.size() > 8)
    return FindNote(heading, Match::kFirst, record);
  const bool any = FirstKeyed(NoteKeys, heading, notes::noteCount, record);
  if (notes::noteCount > 0) {
    notes::OpenNoteFile(kNoteFile);
    notes::ReadNote(any ? record : notes::noteCount - 1);
    notes::CloseNoteFile();
    plat::IoResult();
  }
  return any;
}

void ShowDayNote(std::uint32_t record) {
  plat::IoResult();
  notes::OpenNoteFile(kNoteFile);
  notes::ReadNote(record);
  const bool read = plat::IoResult() == 0;
  notes::CloseNoteFile();
  if (!read) return;  // nothing of another day's note is shown
  ui::FillBox(72, 300, 580, 310, 0, 0, 1);
  ui::FillBox(565, 80, 580, 310, 0, 0, 1);
  ui::FillBox(62, 71, 568, 300, 0, Settings.panelFill, 1);
  ui::FillBox(62, 60, 568, 91, 0, 3, 1);
  ui::SetColor(0);
  ui::Rectangle(62, 60, 568, 300);
  ui::DrawButton(480, 68, 550, 83, 0, 7, "Update ?");
  if (Settings.printerOption == 1) ui::DrawButton(80, 68, 140, 83, 0, 7, "Print");
  ui::SetColor(Settings.panelText);
  ui::Line(60, 92, 570, 92);
  ui::DrawDateBanner(320, 70);
  ui::SetColor(Settings.panelText);
  for (int r = 0; r < kViewRows; ++r) {
    for (int c = 0; c < kViewColumns; ++c) {
      const char ch = static_cast<char>(notes::noteRecord.body[1 + kViewColumns * r + c]);
      ui::OutTextXY(90 + 9 * c, 108 + 12 * r, std::string_view(&ch, 1));
    }
  }
}

void ViewDayNote() {
  const std::string key = ui::TodayString();
  std::uint32_t record = 0;
  if (FirstKeyed(NoteKeys, key, notes::noteCount, record)) ShowDayNote(record);
  ui::WaitEvent();
  if (ui::KeyIs('u') || ui::LeftClickInside(480, 68, 550, 83)) UpdateDayNote();
  // The key and the region work even when the Print button is not drawn;
  // nothing of the note goes to the printer.
  if (ui::KeyIs('p') || ui::LeftClickInside(80, 68, 140, 83)) {
    ui::printerError = 0;
    ui::CheckPrinter(1);
  }
  ui::ClearEvent();
  RedrawCalendar();
}

void AddDayNote() {
  const std::string key = ui::TodayString();
  // One reading of the headings answers both questions: the day's last note,
  // and the last free record.
  const auto [note, free] = FindHeadings<2>({key, ""}, Match::kLast);
  if (note.any) {
    UpdateDayNote();
    return;
  }
  notes::OpenNoteFile(kNoteFile);
  DrawEditingPanel();
  ResetNoteRecord(key);
  EditDayNote();
  if (free.any) {
    notes::WriteNote(free.record);
  } else {
    // Added with the checked write at the end, so that a failure is reported
    // instead of losing the note.
    notes::CountNoteRecords();
    notes::WriteNote(notes::noteCount);
  }
  notes::CloseNoteFile();
  DrawCalendarScreen();
  DrawMonthFrame();
  DrawMonthGrid(GridPass::kSelection);
  RefreshCalendar();
  ui::ClearEvent();
}

void UpdateDayNote() {
  std::uint32_t record = 0;
  if (FindNote(ui::TodayString(), Match::kFirst, record)) {
    ShowDayNote(record);
    EditDayNote();
    notes::OpenNoteFile(kNoteFile);
    notes::WriteNote(record);
    notes::CloseNoteFile();
  }
  RedrawCalendar();
  ui::ClearEvent();
}

void DeleteDayNote() {
  const std::string key = ui::TodayString();
  plat::IoResult();
  notes::OpenNoteFile(kNoteFile);
  for (const std::uint32_t r : RecordsKeyed(NoteKeys, key, notes::noteCount)) {
    // A program run from the calendar may have changed the file since the
    // key list was loaded: only a record still keyed to the day is emptied.
    notes::ReadNote(r);
    if (plat::IoResult() != 0 || notes::Heading(notes::noteRecord) != key) continue;
    ResetNoteRecord("");
    notes::WriteNote(r);
  }
  notes::CloseNoteFile();
  plat::IoResult();
}

void AskDeleteDayNote() {
  if (ui::AskInQuestionBox(180, "DO YOU WANT TO DELETE THIS NOTE [Y/N] ?")) DeleteDayNote();
  DrawCalendarScreen();
  DrawMonthFrame();
  RefreshCalendar();
  ui::ClearEvent();
}

}  // namespace calendar
