// The hour beside each planner row.
#pragma once

namespace planner {

// The hour label's number beside row `row` (0-16) when the first row shows
// `firstHour`: after 12 comes 1; a first hour outside 1-12 is counted on
// unchanged (0, or 14 up to 30), and 13 shows as 1.
int RowHour(int firstHour, int row);

}  // namespace planner
