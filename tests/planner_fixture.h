// Shared pieces of the planner tests: HDAILY.DAT records as bytes, and text
// as the 8x8 font draws it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "records/dailyrec.h"

namespace dktest {

// One HDAILY.DAT record: the heading and the given rows; every other byte 0.
std::string DailyBytes(const std::string& heading, const std::vector<std::pair<int, std::string>>& rows = {});
// Offset of row r's length byte inside a record.
constexpr int RowAt(int r) { return 81 * (r + 1); }

// The bytes are equal; on failure names the first byte that differs.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want);

// True when the 8x8 cells from (x, y) show exactly the text's glyphs: glyph
// pixels in `ink`, the rest of each cell in another colour.
bool ShowsText(int x, int y, const std::string& text, int ink);

// A fresh planner state on top of the application fixture.
class PlannerTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace dktest
