// Injected failures of the platform's file layer, for the failing-write
// tests: every operation that changes a file on the host (each write call,
// truncation, flush to the disk, rename, creation) is counted, and the
// chosen one fails with the chosen error as if the host had refused it.
#pragma once

namespace plat::faults {

// From now on the nth changing operation (1: the next one) fails with
// errno `err`, and so does every later one when `sticky` (a full or
// read-only disk stays so). Counting starts again at 0.
void FailOperation(int nth, int err, bool sticky = true);
// No more injected failures; the count starts again at 0.
void Clear();
// Changing operations counted since the last FailOperation or Clear.
int OperationsSeen();

// While one lives, operations are neither counted nor failed: the undo of a
// failed write (old bytes back over themselves, a grown file cut back) is
// something a full or read-only disk still lets happen.
struct Undoing {
  Undoing();
  ~Undoing();
};

// Called by each changing operation: 0, or the errno it must fail with.
int NextWriteFault();

}  // namespace plat::faults
