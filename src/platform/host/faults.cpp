#include "platform/host/faults.h"

#include <cerrno>

namespace plat::faults {

namespace {
int seen = 0;
int failAt = 0;  // 0: none
int failErr = 0;
bool failSticky = false;
int undoing = 0;
}  // namespace

void FailOperation(int nth, int err, bool sticky) {
  seen = 0;
  failAt = nth;
  failErr = err;
  failSticky = sticky;
}

void Clear() { FailOperation(0, 0, false); }

int OperationsSeen() { return seen; }

Undoing::Undoing() { ++undoing; }
Undoing::~Undoing() { --undoing; }

int NextWriteFault() {
  if (undoing > 0) return 0;
  ++seen;
  if (failAt <= 0) return 0;
  if (seen == failAt || (failSticky && seen > failAt)) {
    errno = failErr;  // as the host would leave it
    return failErr;
  }
  return 0;
}

}  // namespace plat::faults
