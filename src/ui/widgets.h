// Shared widgets: selection bar, line input, date banner, day key, printer check.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

struct SelectionBarState {
  int x, y, w, barColour, eraseColour, h, gap;
};
extern SelectionBarState SelectionBar;

void BarInit(int x, int y, int w, int barColour, int eraseColour, int h, int gap);
void BarDown();
void BarUp();

// The scratch text of up to 255 characters that LineInput leaves its result in.
extern std::string lineText;
// How the last LineInput ended: by kKeyEnter or kKeyEsc in exitKey, or by the
// scan code kScanDown, kScanUp, kScanPgDn or kScanPgUp in exitMove. The other
// one is 0.
extern std::uint8_t exitKey;
extern std::uint8_t exitMove;

// The one-line entry field at text column col and pixel row y, started with
// initial, for up to maxLen (1-255) characters; the text is left in lineText
// when a key of exitKey or exitMove ends it.
void LineInput(int col, int y, int maxLen, const std::string& initial);

// The current-date fields: the date last read by DrawDateBanner, the start-up
// sequence or the calendar.
struct CurrentDate {
  int year, month, day, weekday;
};
extern CurrentDate currentDate;
// Reads the system date into currentDate.
void ReadCurrentDate();

extern const char* const kWeekdayNames[7];
extern const char* const kMonthNames[12];

void DrawDateBanner(int x, int y);

extern std::string todayText;
std::string TodayString();

extern std::uint8_t printerError;
void CheckPrinter(std::uint8_t mode);
// The boxed printer message of CheckPrinter's mode 1 and its wait for a key;
// sets printerError. Also shown for a print job the printer did not take.
void ShowPrinterError();

}  // namespace ui
