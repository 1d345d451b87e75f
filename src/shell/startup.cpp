#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "calendar/calendar.h"
#include "dkmake/dkmake.h"
#include "notes/notesapp.h"
#include "phonebook/phonebook.h"
#include "planner/todayplanner.h"
#include "platform/core/exitcode.h"
#include "platform/core/input.h"
#include "platform/host/datalock.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "platform/run/exec.h"
#include "records/noterec.h"
#include "reminders/reminders.h"
#include "shell/mainscreen.h"
#include "shell/password.h"
#include "shell/programs.h"
#include "state/settings.h"
#include "sync/cli.h"
#include "ui/calculator.h"
#include "ui/console.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/widgets.h"

namespace shell {

std::uint8_t paletteStep = 0;

namespace {

using ui::EventState;
using ui::KeyIs;
using ui::LeftClickIn;

// A second-row region: no upper bound on y.
bool ClickBelow(int x1, int x2, int y1) { return LeftClickIn(x1, y1, x2, 0xFFFF); }

void TodaysPlanner() {
  planner::OpenTodaysPlanner();
  DrawMainScreen();
}

void ColourStep(int delta) {
  state::Settings.backColour = static_cast<std::uint8_t>(state::Settings.backColour + delta);
  DrawMainScreen();
  ui::SetPalette(1, state::Settings.backColour);
  ui::ConsoleGotoXY(1, 1);
  ui::ConsoleWrite("C1=" + std::to_string(1) + " WINDOWBACK=" + std::to_string(state::Settings.backColour));
}

void SecondBar() {
  EventState.key = 0;
  DrawSecondBar();
  plat::Delay(100);
  ui::WaitEvent();
  if (ui::ScanIs(ui::kScanF1) || ClickBelow(81, 192, 16)) {
    ui::RunCalculator();
    EventState.key = 0;
    DrawMainScreen();
  }
  if (KeyIs('b') || ClickBelow(4, 72, 16)) RunBackup();
  if (KeyIs('u') || ClickBelow(201, 279, 16)) RunSibling("utility.exe", "");
  if (KeyIs('m') || ClickBelow(288, 339, 16)) RunSibling("menu", "");
  if ((KeyIs('s') || ClickBelow(448, 529, 16)) && state::Settings.printerOption == 1) RunSibling("chimer.exe", "");
  if (KeyIs('d') || ClickBelow(348, 439, 16)) RunShellPrompt();
  EventState.key = 0;
  DrawFirstBar();
}

}  // namespace

void MainLoop() {
  for (;;) {
    ui::WaitEvent();
    if (KeyIs('d') || LeftClickIn(451, 0, 497, 37)) TodaysPlanner();
    if (KeyIs('p') || LeftClickIn(203, 0, 247, 37)) {
      EventState.key = 0;
      phonebook::RunPhoneBook();
      DrawMainScreen();
    }
    if (KeyIs('c') || LeftClickIn(126, 0, 195, 37)) {
      if (notes::Heading(notes::noteRecord) == ui::todayText) {
        ui::Beep();
        ui::Beep();
        ui::Beep();
      }
      calendar::RunCalendar();
      DrawMainScreen();
    }
    if (KeyIs('n') || LeftClickIn(81, 0, 118, 37)) {
      notes::RunNotes();
      DrawMainScreen();
    }
    if (KeyIs('j') || LeftClickIn(381, 0, 442, 37)) RunSibling("ideabin.exe", "journal.inf 1 ");
    if (KeyIs('i') || LeftClickIn(4, 14, 72, 37)) RunSibling("ideabin.exe", "info.inf 4 ");
    if (KeyIs('t') || LeftClickIn(256, 0, 294, 37)) RunSibling("lists.exe", "TODO.LST");
    if (KeyIs('r') || LeftClickIn(303, 0, 373, 37)) {
      reminders::RunReminders();
      DrawMainScreen();
    }
    if (KeyIs('h') || LeftClickIn(2, 0, 59, 12)) {
      ui::ShowHelpUntilEvent(1);  // a click on the ESC corner only closes the page
      DrawMainScreen();
    }
    // The utilities key. The PC program also took a click in x 282-359 below
    // y 16, a place with no button of its own over parts of Todo and Reminder;
    // that click region is left out so a click there starts only its button.
    if (KeyIs('u')) RunSibling("utility.exe", "");
    if (ui::ScanIs(ui::kScanF1)) {
      ui::RunCalculator();
      EventState.key = 0;
      DrawMainScreen();
    }
    if (KeyIs('l') || LeftClickIn(509, 0, 567, 37)) RunSibling("voruvov.exe", "");
    if (ui::ScanIs(ui::kScanF10)) DrawMainScreen();
    // F9 redraws the screen here and steps the palette below, as it always did.
    if (ui::ScanIs(ui::kScanF9)) DrawMainScreen();
    if (ui::ScanIs(ui::kScanF5)) ColourStep(+1);
    if (ui::ScanIs(ui::kScanF6)) ColourStep(-1);
    if (ui::ScanIs(ui::kScanF7)) ++paletteStep;
    if (ui::ScanIs(ui::kScanF9)) {  // the second act of F9, after the redraw above
      ++paletteStep;
      const std::uint8_t palette[4] = {paletteStep, 0, 16, 16};
      ui::SetAllPalette(palette, 4);
    }
    // The memory report takes only a lower-case x, as it always has.
    if (EventState.key == 'x') RunMemoryReport();
    if (KeyIs('m') || ClickBelow(579, 633, 16)) SecondBar();
    if (EventState.key == ui::kKeyEsc || LeftClickIn(591, 0, 649, 14)) break;
  }
}

namespace {

// After the data-file creator: a data file that is still missing would take
// the first note typed with it, so the program ends here, before the main
// screen, with a line naming the directory and what failed, and exit code 1
// (as when the data directory cannot be entered).
void CheckDataFiles(std::uint16_t creatorResult) {
  const char* missing = dkmake::FirstMissingFile();
  if (missing == nullptr) return;
  std::string why;
  if (creatorResult == 2 || creatorResult == 3) {
    why = "the data-file creator (DKMAKE.EXE or dkmake) was not found beside the program or on the path";
  } else if (creatorResult != 0) {
    why = "the data-file creator could not be started (error " + std::to_string(creatorResult) + ")";
  } else if (const std::string denied = plat::CannotCreateHere(); !denied.empty()) {
    why = "the directory cannot be written (" + denied + ")";
  } else {
    why = "the data-file creator did not make it";
  }
  std::fprintf(stderr, "dkward: %s is missing in %s and could not be made: %s.\n", missing,
               plat::CurrentDirectory().c_str(), why.c_str());
  std::fflush(stderr);
  plat::Exit(1);
}

}  // namespace

int RunDkward() {
  // The only writer of the data directory while it runs (its children aside).
  plat::HoldWritersLockForRun();
  // The data-file creator is started only when a data file is missing: with
  // every file there it would make nothing, and the start is a child less.
  CheckDataFiles(dkmake::FirstMissingFile() == nullptr ? 0 : plat::RunProgram("Dkmake.exe", ""));
  // The sync of sync.at = start, before the first screen.
  const std::string synced = itemsync::SyncAroundWindow(true);
  paletteStep = 0;
  ui::clockHeld = 0;
  ui::InitGraphics();
  ui::LoadHelp();
  state::LoadSettings();
  state::RefreshActivePattern();
  ui::CloseGraphics();
  plat::RunProgram("logo.exe", "");
  state::LoadSettings();
  state::RefreshActivePattern();
  ui::InitGraphics();
  if (!state::Settings.password.empty()) PasswordGate();
  ui::DetectMouse();
  if (state::Settings.mouseOff == 1) ui::mousePresent = 0;
  calendar::LoadNoteKeys();
  calendar::LoadPlannerKeys();
  ui::ReadCurrentDate();
  todayKey = ui::TodayString();
  if (state::Settings.alertMode == 0 || state::Settings.alertMode == 3 || state::Settings.alertMode == 4) ReminderAlert();
  if (state::Settings.alertMode == 1 || state::Settings.alertMode == 2 || state::Settings.alertMode == 4) AppointmentAlert();
  NoteAlert();
  DrawMainScreen();
  if (!synced.empty()) {
    ui::SetColor(0);
    ui::OutTextXY(250, 340, synced);
  }
  MainLoop();
  ui::CloseGraphics();
  itemsync::SyncAroundWindow(false);
  plat::ReleaseWritersLock();
  return 0;
}

}  // namespace shell
