// months: the year view (Year in the calendar).
#pragma once

namespace companions {

// The twelve months of today's year until Esc; the exit code.
int RunMonths();

}  // namespace companions
