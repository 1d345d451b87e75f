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

}  // namespace planner
