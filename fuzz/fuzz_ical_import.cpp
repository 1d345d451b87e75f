// The iCalendar import from memory: the reading (the plain reader's and the
// library's, which must agree), the dates, the repeat rules and the placing (a dry run over empty files, so nothing is read
// or written). The first byte chooses a range to expand over.
#include <libical/ical.h>

#include <string>

#include "exchange/ical.h"
#include "exchange/placement.h"
#include "target.h"

namespace {

int FuzzIcalImport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  exchange::ImportOptions options;
  options.dryRun = true;
  if (data[0] & 1) {
    options.expandFrom = 20260301;
    options.expandTo = 20260331;
  }
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  exchange::ImportResult result;
  const std::vector<exchange::IncomingEvent> events = exchange::ReadCalendar(text, options, result);
  // Events of the plain form are read without the library; read all through
  // the library instead, they must come out the same.
  exchange::ImportOptions library = options;
  library.libraryOnly = true;
  exchange::ImportResult libraryResult;
  const std::vector<exchange::IncomingEvent> same = exchange::ReadCalendar(text, library, libraryResult);
  if (same.size() != events.size() || libraryResult.problems != result.problems ||
      libraryResult.events != result.events)
    __builtin_trap();
  for (std::size_t i = 0; i < same.size(); ++i) {
    const exchange::IncomingEvent& a = events[i];
    const exchange::IncomingEvent& b = same[i];
    if (a.uid != b.uid || a.summary != b.summary || a.description != b.description || a.year != b.year ||
        a.month != b.month || a.day != b.day || a.hour != b.hour || a.minute != b.minute || a.yearly != b.yearly)
      __builtin_trap();
  }
  exchange::Placement place;
  place.dryRun = true;
  place.todayYear = 2026;
  place.todayMonth = 3;
  place.todayDay = 7;
  place.firstHour = 6;
  place.remindersRead = true;  // fifteen empty slots, no file
  exchange::PlaceEvents(place, events);
  icalmemory_free_ring();  // the library's buffers of returned strings, kept between calls
  return 0;
}

}  // namespace

DK_FUZZ_TARGET("ical_import", FuzzIcalImport)
