#include "harness.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace {

class Draw : public dktest::AppTest {};

TEST_F(Draw, FillBoxLeavesPenAndClipsAtTheEdge) {
  ui::FillBox(0, 0, 720, 350, 5, 3, 1);
  EXPECT_EQ(dktest::Pixel(639, 349), 3);
  EXPECT_EQ(ui::GetColor(), 5);
}

}  // namespace
