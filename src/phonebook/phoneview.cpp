// The phone-book screen: title and button bars, the card form with the labels
// of the configured kind, the field selection bar and the status line.
#include "phonebook/phoneview.h"

#include <algorithm>
#include <string>

#include "platform/host/files.h"
#include "records/phonerec.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace phonebook {

int fieldRow = 1;
bool browseMode = false;

namespace {

using state::Settings;

constexpr const char* kBusinessLabels[kCardFields] = {" COMPANY   ", " CONTACT   ", " TITLE   ",
                                                      " PHONE   ",   " FAX #  ",    " ADDRESS   ",
                                                      " CITY   ",    " STATE   ",   " ZIP   "};
constexpr const char* kPersonalLabels[kCardFields] = {" NAME   ", " PHONE  ", " WORK #  ",
                                                      " ADDRESS", " CITY  ",  " STATE   ",
                                                      " ZIP    ", " COMMENT", " OTHER   "};
// The bar's top on each field row; moving it with BarDown steps 13 pixels,
// so row 3 is reached at 88 that way and at 89 when the bar is placed.
constexpr int kBarY[kCardFields] = {62, 75, 89, 101, 114, 127, 140, 153, 166};

struct Button {
  int x1, x2;
  const char* caption;
};
constexpr Button kButtons[] = {{10, 60, "Find"},    {80, 120, "Add"},   {140, 200, "Update"},
                               {220, 270, "List"},  {290, 340, "Print"}, {360, 420, "Delete"},
                               {440, 480, "Move"},  {498, 514, "R"},     {519, 535, "C"},
                               {540, 556, "S"},     {561, 576, "T"},     {581, 597, "I"}};

int CardY(int k) { return 52 + 13 * k; }
int NoteY(int j) { return 208 + 13 * j; }

void DrawLabels() {
  const char* const* labels = Settings.phoneKind == 1   ? kBusinessLabels
                              : Settings.phoneKind == 2 ? kPersonalLabels
                                                        : nullptr;
  if (labels == nullptr) return;
  ui::SetColor(0);
  for (int k = 1; k <= kCardFields; ++k) ui::OutTextXY(72, CardY(k), labels[k - 1]);
}

// Opens HBPHONE.dat with no failure left over from an earlier command.
void OpenFresh() {
  (void)plat::IoResult();
  OpenPhoneFile(kPhoneFile);
}

// Closes after a failed step; a channel that never opened is no new failure.
void CloseQuietly() {
  ClosePhoneFile();
  (void)plat::IoResult();
}

}  // namespace

void DrawPhoneScreen() {
  ui::SetPalette(2, Settings.paletteTwo);
  ui::FillBox(0, 35, 720, 38, 0, 0, 1);
  ui::FillBox(0, 11, 720, 14, 0, 0, 1);
  ui::FillBox(0, 333, 720, 348, 0, 0, 1);
  ui::FillBox(0, 15, 720, 34, 0, Settings.barColour, 1);
  ui::DrawScreenFrame({45, 600, 20, 615});
  ui::OutTextXY(610, 2, "ESC");
  ui::OutTextXY(4, 2, "Help");
  ui::SetColor(4);
  ui::OutTextXY(4, 2, "H");
  ui::SetColor(0);
  ui::OutTextXY(250, 2, "    [PHONEBOOK]");
  for (const Button& b : kButtons) ui::DrawButton(b.x1, 17, b.x2, 30, 0, 7, b.caption);
  // The V button has no command on this screen.
  if (Settings.printerOption == 1) ui::DrawButton(601, 17, 617, 30, 0, 7, "V");
  ui::DrawClock(525, 1, 0);
  ui::DrawDateBanner(135, 2);
  ui::SetColor(0);
}

void DrawPhoneForm() {
  ui::SetPalette(2, Settings.paletteTwo);
  ui::SetFillStyle(ui::kSolidFill, Settings.backColour);
  ui::FillBox(600, 58, 615, 307, 0, 0, 1);
  ui::FillBox(40, 307, 615, 317, 0, 0, 1);
  ui::FillBox(35, 53, 600, 307, Settings.panelText, Settings.panelFill, 1);
  ui::FillBox(42, 59, 66, 290, Settings.panelText, 8, 1);
  ui::FillBox(569, 59, 593, 290, Settings.panelText, 8, 1);
  ui::SetColor(0);
  ui::Rectangle(35, 53, 602, 307);
  ui::Rectangle(42, 59, 592, 300);
  ui::Rectangle(41, 60, 592, 301);
  ui::Rectangle(66, 60, 569, 183);
  ui::Rectangle(66, 60, 145, 183);
  ui::OutTextXY(72, 188, " NOTES   ");
  ui::Rectangle(66, 200, 569, 300);
  ui::Rectangle(66, 60, 569, 300);
  ui::Rectangle(66, 60, 593, 300);
  ui::DrawTriangleBox(570, 54, 1);
  ui::DrawTriangleBox(43, 54, 1);
  ui::DrawTriangleBox(570, 278, 0);
  ui::DrawTriangleBox(43, 278, 0);
  DrawLabels();
}

void ShowPhoneRecord() {
  OpenFresh();
  ReadPhoneRecord(phoneIndex);
  if (plat::IoResult() != 0) {
    CloseQuietly();
    return;
  }
  DrawPhoneForm();
  DrawLabels();
  ui::SetColor(0);
  for (int k = 1; k <= kCardFields; ++k) ui::OutTextXY(152, CardY(k), FieldText(phoneRecord, k));
  for (int j = 0; j < kNoteLines; ++j) ui::OutTextXY(72, NoteY(j), FieldText(phoneRecord, kCardFields + 1 + j));
  ClosePhoneFile();
  DrawFieldBar();
  if (!browseMode) DrawPhoneStatus();
}

void DrawFieldBar() {
  const int row = fieldRow < 1 ? 1 : (fieldRow > kCardFields ? kCardFields : fieldRow);
  ui::BarInit(147, kBarY[row - 1], 419, 4, Settings.panelFill, 13, 0);
}

void DrawPhoneStatus() {
  OpenFresh();
  CountPhoneRecords();
  if (plat::IoResult() != 0) {
    CloseQuietly();
    return;
  }
  ClosePhoneFile();
  // Up to five digits the count stands at x 570 as it always did; a longer
  // one ends where the status box ends (x 610), and the caption moves left
  // to keep a space before it, so every count a 32-bit file holds fits.
  const std::string total = std::to_string(phoneCount);
  const int totalX = total.size() <= 5 ? 570 : 610 - 8 * static_cast<int>(total.size());
  const int captionX = std::min(450, totalX - 16 - 8 * 13);
  ui::FillBox(120, 340, 190, 349, 0, Settings.titleColour, 1);
  ui::FillBox(captionX, 340, 610, 349, 0, Settings.titleColour, 1);
  ui::SetColor(0);
  ui::OutTextXY(20, 340, "   RECORD ");
  ui::OutTextXY(120, 340, std::to_string(phoneIndex + 1ULL));
  ui::OutTextXY(captionX, 340, "TOTAL RECORDS");
  ui::OutTextXY(totalX, 340, total);
}

}  // namespace phonebook
