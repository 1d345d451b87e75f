// Writing one event of the export as iCalendar text: the lines, their
// escapes and their folds, as the iCalendar library of the importer writes
// them, without building the library's tree for every event.
#pragma once
#include <string>

namespace exchange {

struct IcalEvent {
  std::string uid;
  int year = 0, month = 0, day = 0;
  // -1 for an all-day event (its end is the next day); else the hour of a
  // one-hour event, counted on past 23 into the next days.
  int hour = -1;
  std::string summary;      // UTF-8
  std::string description;  // UTF-8, left out when empty
  bool yearly = false;
};

// "YYYYMMDDTHHMMSSZ" of a UTC time, for DTSTAMP.
std::string IcalStamp(int year, int month, int day, int hour, int minute, int second);

// Adds BEGIN:VEVENT .. END:VEVENT, every line ended by CR LF.
void AppendIcalEvent(std::string& out, const IcalEvent& event, const std::string& stamp);

}  // namespace exchange
