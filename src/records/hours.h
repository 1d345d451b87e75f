// The hour beside each planner row.
#pragma once

namespace planner {

// The hour label's number beside row `row` (0-16) when the first row shows
// `firstHour`: after 12 comes 1; a first hour outside 1-12 is counted on
// unchanged (0, or 14 up to 30), and 13 shows as 1.
int RowHour(int firstHour, int row);

}  // namespace planner

namespace planner {

// The hour of the clock that row `row` stands for, counted from the
// midnight that begins its day, as the labels read: the rows begin in the
// morning, the first 12:00 is noon and a later one the next midnight. So
// 24 and more are hours of the next day; a first hour below 0 gives hours
// below 0, which stand for no hour of the clock.
int RowClockHour(int firstHour, int row);

}  // namespace planner
