// The planner sheet: the screen, the rows of a record and the editing of one.
#pragma once

namespace planner {

// The whole planner screen with the selection bar on row 0, without the
// record's rows. Reads the configuration again first.
void DrawPlannerScreen();
// Reads record plannerRecord and draws its 17 rows; draws nothing when the
// record cannot be read.
void ShowPlannerRecord();
// Edits row plannerRow of record plannerRecord and writes the record back.
void EditPlannerLine();

// Where row r's text starts.
constexpr int kRowTextX = 104;
constexpr int RowTextY(int r) { return 54 + 16 * r; }

}  // namespace planner
