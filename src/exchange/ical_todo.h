// The to-dos of TODO.LST in iCalendar: exported as VTODOs (DUE, STATUS,
// PRIORITY) beside the events, and VTODOs imported into free slots.
#pragma once
#include <libical/ical.h>

#include <string>
#include <vector>

#include "exchange/ical.h"

namespace exchange {

// Adds to `ics` a VTODO for each to-do whose due date lies in the range
// (those with none only when the range is open at both ends).
void AppendTodos(std::string& ics, const DayRange& range, std::vector<std::string>& problems);
// Takes the VTODOs into the free slots of TODO.LST; one already there (the
// same title and due date) is passed over. With `dryRun` nothing is written.
void ImportTodos(const std::vector<icalcomponent*>& todos, bool dryRun, ImportResult& result);

}  // namespace exchange
