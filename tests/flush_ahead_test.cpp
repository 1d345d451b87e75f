// The flush begun beside a long save: its failure reaches the save once.
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/host/flushahead.h"

namespace {

TEST(FlushAhead, AFailedFlushIsToldToTheSaveOnceAndNothingElseIs) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(plat::flushahead::Settle(pipeEnds[1]), 0);  // nothing was asked
  plat::flushahead::Request(pipeEnds[1]);  // a pipe cannot be flushed: EINVAL
  EXPECT_EQ(plat::flushahead::Settle(pipeEnds[1]), EINVAL);
  EXPECT_EQ(plat::flushahead::Settle(pipeEnds[1]), 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
