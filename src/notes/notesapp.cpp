// The notes applet: one free-text note, record 0 of Hnote.dat, shown on a
// panel of 18 rows of 54 characters, with Update, Print, Delete and Help.
#include "notes/notesapp.h"

#include "notes/editor.h"
#include "notes/notebody.h"
#include "platform/host/files.h"
#include "records/noterec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/help.h"
#include "ui/question.h"
#include "ui/widgets.h"

namespace notes {

namespace {

using state::Settings;
using ui::EventState;
using ui::KeyIs;

constexpr const char* kNoteFile = "Hnote.dat";

// Order matters: the panel fill wipes the old text, which DrawBody does not erase, and ShowNote
// comes last to put the stored note on it.
void DrawNotesScreen() {
  ui::DrawClock(525, 1, 0);
  ui::DrawScreenFrame({35, 615, 20, 615});

  ui::FillBox(60, 50, 580, 60, 0, 3, 1);
  ui::FillBox(60, 60, 580, 300, 0, Settings.panelFill, 1);
  ui::FillBox(65, 302, 590, 312, 0, 0, 1);
  ui::FillBox(581, 65, 595, 312, 0, 0, 1);
  ui::SetColor(0);
  ui::Rectangle(59, 49, 581, 61);
  ui::Rectangle(63, 63, 577, 297);

  ui::DrawDateBanner(135, 2);
  ui::SetColor(0);
  ui::OutTextXY(5, 2, "ESC");
  ui::OutTextXY(250, 2, "    [NOTE]");
  ui::OutTextXY(50, 340, "  DESKWARD PLUS 1.6");

  ui::FillBox(0, 14, 720, 34, 0, Settings.barColour, 1);
  ui::DrawButton(10, 17, 60, 30, 0, 7, "Help");
  ui::DrawButton(80, 17, 140, 30, 0, 7, "Update");
  ui::DrawButton(160, 17, 220, 30, 0, 7, "Delete");
  if (Settings.printerOption == 1) ui::DrawButton(240, 17, 290, 30, 0, 7, "Print");

  ui::DrawClock(525, 1, 0);
  ui::SetColor(0);
  ShowNote();
}

void SaveNote() {
  OpenNoteFile(kNoteFile);
  WriteNote(0);
  CloseNoteFile();
}

void UpdateNote() {
  NoteEditor(8, 6, 55, 17, 0);
  SaveNote();
  // The click is dropped so that the tests after this one in RunNotes do not take it for Print,
  // Delete or ESC.
  EventState.mouseButtons = 0;
}

void PrintNote() {
  ui::printerError = 0;
  ui::CheckPrinter(1);
  // A key left by the printer check must not reach the later tests in RunNotes, where it could
  // count as d, h or Esc.
  EventState.key = 0;
  EventState.extKey = 0;
  if (ui::printerError == 1) DrawNotesScreen();
}

void DeleteNote() {
  if (ui::AskDeleteRecord()) {
    OpenNoteFile(kNoteFile);
    // Only the body is blanked; record 0 is then written again with the rest of noteRecord as it
    // stands.
    for (std::uint8_t& cell : noteRecord.body) cell = 0;
    WriteNote(0);
    CloseNoteFile();
  }
  // Runs after either answer, and reads the note back through ShowNote.
  DrawNotesScreen();
}

void NotesHelp() {
  ui::ShowHelp(5);
  ui::WaitEvent();
  EventState.mouseButtons = 0;
  // Without this, an Esc that closed the help would also pass the Esc test in RunNotes and leave
  // the applet.
  EventState.key = 0;
  DrawNotesScreen();
}

}  // namespace

void ShowNote() {
  plat::IoResult();  // the read below decides, not an older failure
  OpenNoteFile(kNoteFile);
  ReadNote(0);
  // After a failed open or read no text is drawn; the file is closed on this path too.
  if (plat::IoResult() != 0) {
    CloseNoteFile();
    return;
  }
  ui::SetColor(Settings.panelText);
  DrawBody(noteRecord, false);
  CloseNoteFile();
}

void RunNotes() {
  DrawNotesScreen();
  for (;;) {
    ui::WaitEvent();
    // Every test looks at the event as the tests before it left it.
    if (KeyIs('u') || ui::LeftClickIn(81, 16, 139, 34)) UpdateNote();
    if (KeyIs('p') || ui::LeftClickIn(241, 16, 289, 34)) PrintNote();
    if (KeyIs('d') || ui::LeftClickIn(161, 16, 219, 34)) DeleteNote();
    if (KeyIs('h') || ui::LeftClickIn(12, 16, 49, 34)) NotesHelp();
    if (EventState.key == ui::kKeyEsc || ui::LeftClickIn(1, 0, 49, 14)) {
      // Cleared so that the caller does not act on the same key or click again.
      EventState.key = 0;
      EventState.mouseButtons = 0;
      return;
    }
  }
}

}  // namespace notes
