// Two stages of an import, on one thread or on two: every item is used once,
// in order, and a failure of either stage ends both.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "exchange/twostage.h"

namespace {

struct Outcome {
  std::vector<int> used;
  bool threw = false;
};

// Makes `items` numbers (failing before `makeFails`, if it is one of them:
// the number last given is then taken for one half made, and not used) and
// uses them (failing at `useFails`).
Outcome Stages(bool together, int items, int makeFails, int useFails) {
  Outcome run;
  try {
    exchange::InTwoStages<int>(
        together,
        [&](const std::function<int&()>& next) {
          for (int n = 0; n < items; ++n) {
            if (n == makeFails) throw std::runtime_error("make");
            next() = n;
          }
        },
        [&](int& n) {
          if (n == useFails) throw std::runtime_error("use");
          run.used.push_back(n);
        });
  } catch (const std::runtime_error&) {
    run.threw = true;
  }
  return run;
}

std::vector<int> UpTo(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

TEST(TwoStages, EveryItemIsUsedOnceInOrderAndAFailureOfEitherStageEndsBoth) {
  struct Case {
    int items, makeFails, useFails;
    int usedCount;
    bool threw;
  } cases[] = {
      {0, -1, -1, 0, false},     {1, -1, -1, 1, false},    {255, -1, -1, 255, false},
      {256, -1, -1, 256, false}, {257, -1, -1, 257, false}, {5000, -1, -1, 5000, false},
      {5000, -1, 0, 0, true},    {5000, -1, 300, 300, true}, {5000, -1, 4999, 4999, true},
      {5000, 0, -1, 0, true},    {5000, 700, -1, 699, true}, {5000, 256, -1, 255, true},
  };
  for (const bool together : {true, false})
    for (const Case& c : cases) {
      const Outcome run = Stages(together, c.items, c.makeFails, c.useFails);
      EXPECT_EQ(run.used, UpTo(c.usedCount)) << together << " " << c.items << " " << c.makeFails << " " << c.useFails;
      EXPECT_EQ(run.threw, c.threw) << together << " " << c.items << " " << c.makeFails << " " << c.useFails;
    }
}

}  // namespace
