// Hour labels of the planner rows.
#include "records/hours.h"

namespace planner {

int RowHour(int firstHour, int row) {
  int h = firstHour;
  for (int r = 0;; ++r) {
    if (h == 13) h = 1;
    if (r == row) return h;
    ++h;
  }
}

int RowClockHour(int firstHour, int row) {
  // 0 in the morning, 12 from noon on, 24 from the next midnight. A first
  // hour of 13, labelled 1, is one in the afternoon, as the export has it.
  int base = firstHour == 13 ? 12 : 0;
  for (int r = 0; r <= row; ++r) {
    const int h = RowHour(firstHour, r);
    if (h == 12) base = base == 0 ? 12 : 24;
    if (r == row) return base + (h == 12 ? 0 : h);
  }
  return 0;
}

}  // namespace planner
