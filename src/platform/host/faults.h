// Injected failures of the platform's file layer, for the failing-write
// tests: every operation that changes a file on the host (each write call,
// truncation, flush to the disk, rename, creation) is counted, and the
// chosen one fails with the chosen error as if the host had refused it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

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

// The simulated power cut. While armed, every write since a file's last flush
// to the disk is remembered; when the nth changing operation comes, each file
// keeps a random prefix of those writes, the first write dropped cut at a
// random page boundary (4096 bytes), the rest dropped, and the process ends
// with SIGKILL as if the power had gone. Directory entries (new, removed or
// renamed names) count as on the disk as soon as they are made.
void CutPowerAt(int nth, unsigned seed);
// Arms the cut from the environment when it names one: DK_POWER_CUT="N:SEED"
// (N 0: as the program ends).
// Only builds with the test hooks (DK_TEST_HOOKS) look at it. Each save that
// reaches the disk is noted as a line "PATH N N..." (its record numbers) in
// the file DK_POWER_CUT_LOG names.
void ArmFromEnvironment();
// A save whose records are now on the disk, for the log.
void NoteSaved(const std::string& path, const std::vector<unsigned>& records);

// What the changing calls tell the power cut (no-ops while it is not armed).
// at < 0: at the file position.
void BeforeWrite(int fd, const void* data, std::size_t len, long long at);
void BeforeTruncate(int fd, long long size);
void AfterSync(int fd);

}  // namespace plat::faults
