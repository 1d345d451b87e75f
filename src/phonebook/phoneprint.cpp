// The print menu: the current card, or every card, to the printer port as
// one job of CR LF lines each.
#include <string>

#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "platform/devices/printer.h"
#include "platform/host/files.h"
#include "records/phonerec.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/graph.h"
#include "ui/widgets.h"

namespace phonebook {

namespace {

using ui::EventState;

constexpr int kItems = 3;  // exit, print current record, print list

void DrawMenu(int item) {
  ui::FillBox(304, 38, 521, 115, 0, 0, 1);
  ui::FillBox(299, 34, 511, 110, 0, 7, 1);
  ui::SetColor(0);
  ui::Rectangle(300, 35, 510, 109);
  ui::BarInit(302, 37, 207, 4, 7, 14, 0);
  for (int i = 1; i < item; ++i) ui::BarDown();
  ui::SetColor(0);
  ui::OutTextXY(304, 42, " EXIT MENU");
  ui::OutTextXY(304, 56, " PRINT CURRENT RECORD");
  ui::OutTextXY(304, 70, " PRINT LIST");
}

// False (after the boxed printer message) when the printer is not ready.
bool PrinterReady() {
  ui::printerError = 0;
  ui::CheckPrinter(1);
  return ui::printerError == 0;
}

std::string Line(const std::string& text) { return text + "\r\n"; }

// Sends one job; a job the printer did not take shows the printer message,
// and the menu comes back over a fresh screen.
void Send(const std::string& job, int item) {
  if (job.empty() || plat::PrintJob(job)) return;
  ui::ShowPrinterError();
  DrawPhoneScreen();
  ShowPhoneRecord();
  DrawMenu(item);
}

void PrintList(int item) {
  std::string job;
  for (std::uint32_t n = 0; n < phoneCount; ++n) {
    (void)plat::IoResult();
    OpenPhoneFile(kPhoneFile);
    ReadPhoneRecord(n);
    ClosePhoneFile();
    job += CardText(true);
    DrawPhoneScreen();
    ShowPhoneRecord();
  }
  (void)plat::IoResult();
  DrawMenu(item);
  Send(job, item);
}

}  // namespace

std::string CardText(bool listLayout) {
  const auto f = [](int k) { return FieldText(phoneRecord, k); };
  std::string t = Line(std::string(71, '-'));
  t += Line(f(1)) + Line(f(2)) + Line(f(3));
  t += listLayout ? Line(" " + f(4) + " " + f(5) + f(6)) : Line(f(4) + " " + f(5) + " " + f(6));
  t += Line(f(7)) + Line(f(8)) + Line(f(9));
  return t;
}

void PhonePrintMenu() {
  int item = 1;
  DrawMenu(item);
  for (;;) {
    ui::WaitEvent();
    const std::uint8_t key = EventState.key;
    if (ui::ScanIs(ui::kScanDown) && item < kItems) {
      ui::BarDown();
      ++item;
    } else if (ui::ScanIs(ui::kScanUp) && item > 1) {
      ui::BarUp();
      --item;
    } else if (key == 13) {
      if (item == 1) break;
      if (!PrinterReady()) break;
      if (item == 2) Send(CardText(false), item);
      if (item == 3) PrintList(item);
    } else if (key == 27 || ui::KeyIs('p')) {
      break;
    }
  }
  DrawPhoneScreen();
  ShowPhoneRecord();
  ui::ClearKeyAndButtons();  // F3 or F1 that ended the printer box goes on
}

}  // namespace phonebook
