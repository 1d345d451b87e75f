// Placeholder until the widgets land.
#include "ui/widgets.h"

namespace ui {
SelectionBarState SelectionBar{};
std::string lineText;
std::uint8_t exitKey = 0;
std::uint8_t exitMove = 0;
CurrentDate currentDate{};
const char* const kWeekdayNames[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WENDESDAY",
                                      "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
std::string todayText;
std::uint8_t printerError = 0;
void BarInit(int, int, int, int, int, int, int) {}
void BarDown() {}
void BarUp() {}
void LineInput(int, int, int, const std::string&) {}
void ReadCurrentDate() {}
void DrawDateBanner(int, int) {}
std::string TodayString() { return todayText; }
void CheckPrinter(std::uint8_t) {}
}  // namespace ui
