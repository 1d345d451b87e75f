// The list view: twenty cards a page, the number and the first two fields of
// each in capitals, with a bar to pick one.
#include <string>

#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "platform/core/input.h"
#include "platform/host/files.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace phonebook {

namespace {

using ui::EventState;

constexpr int kPageRows = 20;

// A page covers the records from pageFirst up to but not including next; row is the bar's place on
// it.
struct ListState {
  std::uint32_t pageFirst;  // index of the first record the page began with
  std::uint32_t next;       // the next record to show
  int row;                  // 0-19
};

std::string Capitals(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void DrawListScreen() {
  ui::clockHeld = 1;
  ui::FillBox(0, 0, 650, 349, 0, 0, 1);
  ui::FillBox(0, 28, 650, 322, 0, 7, 1);
  ui::FillBox(0, 4, 650, 25, 0, 8, 1);
  ui::FillBox(0, 325, 650, 347, 0, 8, 1);
  ui::SetColor(0);
  ui::Rectangle(3, 5, 446, 24);
  ui::Rectangle(3, 327, 636, 345);
  ui::DrawButton(520, 8, 560, 21, 0, 7, "List");
  ui::DrawButton(460, 8, 510, 21, 0, 7, "Enter");
  ui::DrawTriangleBox(570, 1, 1);
  ui::DrawTriangleBox(600, 1, 0);
  ui::SetColor(0);
  if (state::Settings.phoneKind == 2) ui::OutTextXY(12, 12, " #      NAME                       NUMBER");
  if (state::Settings.phoneKind == 1) ui::OutTextXY(12, 12, " #      COMPANY                    CONTACT");
  ui::OutTextXY(60, 333, "PRESS L FOR MORE      ESC TO EXIT      ENTER TO VIEW RECORD");
  ui::Line(40, 30, 40, 320);
  ui::Rectangle(5, 30, 630, 320);
  // The bar starts at the top row again, so l.row must be 0 whenever this screen is drawn.
  ui::BarInit(44, 37, 581, 4, 7, 14, 0);
}

// Up to twenty readable records from `next` on; a record that cannot be read
// takes no row.
void DrawPage(ListState& l) {
  l.pageFirst = l.next;
  int row = 0;
  while (row < kPageRows && l.next < phoneCount) {
    // next moves on before the read, so a record that fails is passed over and the loop still
    // ends.
    const std::uint32_t n = l.next++;
    ReadPhoneRecord(n);
    if (plat::IoResult() != 0) continue;
    const int y = 42 + 14 * row;
    ui::SetColor(0);
    ui::OutTextXY(16, y, std::to_string(n + 1ULL));
    ui::OutTextXY(64, y, Capitals(FieldText(phoneRecord, 1)));
    ui::OutTextXY(296, y, Capitals(FieldText(phoneRecord, 2)));
    ++row;
  }
}

bool ArrowClick(int x1, int x2) {
  return EventState.mouseButtons != 0 && EventState.mouseX > x1 && EventState.mouseX < x2 && EventState.mouseY < 30;
}
bool LeftClickX(int x1, int x2) {
  return EventState.mouseButtons == 1 && EventState.mouseX > x1 && EventState.mouseX < x2;
}

}  // namespace

// Keeps the phone file open while pages are turned and closes it before ShowPhoneRecord opens it
// again. DrawPage reads each card into the shared phoneRecord, so the final ShowPhoneRecord also
// brings the current card back into it.
void ShowPhoneList() {
  ListState l{0, 0, 0};
  (void)plat::IoResult();
  OpenPhoneFile(kPhoneFile);
  DrawListScreen();
  DrawPage(l);
  for (;;) {
    ui::WaitEvent();
    const bool up = ui::ScanIs(ui::kScanUp) || ArrowClick(570, 590);
    const bool down = ui::ScanIs(ui::kScanDown) || ArrowClick(600, 620);
    // Esc leaves phoneIndex as it was, so the same card comes back.
    if (EventState.key == 27) break;
    if (up && l.row == 0) continue;
    if (down && l.row == kPageRows - 1) continue;
    if (down) {
      ++l.row;
      ui::BarDown();
      if (EventState.mouseButtons != 0) plat::Delay(100);
    } else if (up) {
      --l.row;
      ui::BarUp();
      if (EventState.mouseButtons != 0) plat::Delay(100);
    } else if (EventState.key == 13 || LeftClickX(460, 510)) {
      EventState.mouseButtons = 0;
      const std::uint64_t n = static_cast<std::uint64_t>(l.pageFirst) + static_cast<std::uint64_t>(l.row);
      // On a short page the bar can stand below the last card: with 23 cards, a page from index 20
      // and row 5 give 25, and phoneIndex stays.
      if (n < phoneCount) phoneIndex = static_cast<std::uint32_t>(n);
      break;
    } else if (ui::KeyIs('l') || LeftClickX(520, 560)) {
      EventState.mouseButtons = 0;
      l.row = 0;
      DrawListScreen();
      // L on the last page ends the list: 45 readable cards make pages from 0, 20 and 40, and the
      // third L finds next at 45.
      if (l.next >= phoneCount) break;
      DrawPage(l);
    }
  }
  ClosePhoneFile();
  (void)plat::IoResult();
  DrawPhoneScreen();
  // Forgets the key that ended the list; an Esc left here would go on to OtherCommands and close
  // the phone book.
  ui::ClearEvent();
  ui::clockHeld = 0;
  // Set before ShowPhoneRecord, which places the field bar by it.
  fieldRow = 1;
  ShowPhoneRecord();
}

}  // namespace phonebook
