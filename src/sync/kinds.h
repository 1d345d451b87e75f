// The two kinds the organizer syncs: the calendar (day notes, planner rows,
// reminders) with a directory of .ics files, and the phone book with a
// directory of .vcf files.
#pragma once
#include <memory>

#include "sync/engine.h"

namespace itemsync {

std::unique_ptr<Kind> MakeCalendarKind();
std::unique_ptr<Kind> MakeCardKind();

constexpr const char* kCalendarState = "SYNCCAL.TXT";
constexpr const char* kCardState = "SYNCCARD.TXT";

}  // namespace itemsync
