// The rollback journal of the record files: a power cut at any changing
// operation of a save (in a child process, which the cut ends) leaves every
// record old or new once the journal is put back, and a journal that is cut
// short or damaged is ignored.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "harness.h"
#include "platform/host/faults.h"
#include "platform/host/files.h"
#include "platform/host/journal.h"
#include "records/noterec.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSize = notes::kNoteRecordSize;

// A record whose every byte is `fill` (the length byte kept in range).
std::string Record(char fill) {
  std::string r(kSize, fill);
  r[0] = 5;
  return r;
}

void Stage(const std::string& bytes) {
  notes::DecodeNote(reinterpret_cast<const std::uint8_t*>(bytes.data()), notes::noteRecord);
}

// The save of the tests: a record added and written again (as an import
// fills a new day's planner row by row), then record 2 and record 0
// rewritten. Records 2 and 5 span page boundaries.
void Save(const std::string& file) {
  notes::OpenNoteFile(file);
  Stage(Record('Z'));
  notes::AppendNote();
  Stage(Record('W'));
  notes::WriteNote(5);
  Stage(Record('X'));
  notes::WriteNote(2);
  Stage(Record('Y'));
  notes::WriteNote(0);
  notes::CloseNoteFile();
}

const std::string kBefore = Record('a') + Record('b') + Record('c') + Record('d') + Record('e');
const std::string kAfter = Record('Y') + Record('b') + Record('X') + Record('d') + Record('e') + Record('W');

// Each record is its old or its new bytes, and the file has either length
// (the added record may be cut short: no reader counts a part of a record;
// whole, it holds what it was added with or what it was written over with).
testing::AssertionResult OldOrNew(std::string got) {
  got.resize(got.size() / kSize * kSize);
  if (got.size() != kBefore.size() && got.size() != kAfter.size())
    return testing::AssertionFailure() << got.size() << " bytes";
  for (std::size_t at = 0; at < got.size(); at += kSize) {
    const std::string r = got.substr(at, kSize);
    if ((at < kBefore.size() && r == kBefore.substr(at, kSize)) || r == kAfter.substr(at, kSize)) continue;
    if (at == kBefore.size() && r == Record('Z')) continue;  // added, not yet written again
    return testing::AssertionFailure() << "record " << at / kSize << " is neither";
  }
  return testing::AssertionSuccess();
}

using Journal = dktest::AppTest;

TEST_F(Journal, APowerCutAtAnyOperationOfASaveLeavesOldOrNewRecords) {
  static_assert(2 * kSize < 4096 && 3 * kSize > 4096, "record 2 spans the first page boundary");
  static_assert(5 * kSize < 8192 && 6 * kSize > 8192, "record 5 spans the second");
  const std::string file = dir.path() + "/HAPPOINT.DAT";
  dir.Write("HAPPOINT.DAT", kBefore);
  plat::faults::Clear();
  Save(file);
  const int operations = plat::faults::OperationsSeen();
  ASSERT_EQ(dir.Read("HAPPOINT.DAT"), kAfter);
  ASSERT_FALSE(fs::exists(plat::journal::PathFor(file)));

  int cuts = 0, torn = 0;
  for (int nth = 1; nth <= operations; ++nth) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "cut at operation " << nth << " of " << operations << ", seed " << seed);
      dir.Write("HAPPOINT.DAT", kBefore);
      const pid_t child = fork();
      if (child == 0) {
        plat::faults::CutPowerAt(nth, seed);
        Save(file);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the cut did not come";
      ++cuts;
      if (!OldOrNew(dir.Read("HAPPOINT.DAT"))) ++torn;  // what the journal is for
      plat::RecoverDataDirectory(dir.path());
      EXPECT_TRUE(OldOrNew(dir.Read("HAPPOINT.DAT")));
      EXPECT_FALSE(fs::exists(plat::journal::PathFor(file)));
    }
  }
  EXPECT_GT(torn, 0) << "no cut tore a record: the test shows nothing";
  std::printf("journal: %d power cuts over %d operations, %d left a torn file that the journal put back\n", cuts,
              operations, torn);
}

// A journal as a save leaves it: its header, then entries.
std::string Header(std::uint64_t sizeBefore) {
  std::uint8_t h[24] = {'D', 'K', 'J', 'O', 'U', 'R', 'N', '1'};
  const std::uint32_t size = kSize;
  for (int i = 0; i < 4; ++i) h[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  for (int i = 0; i < 8; ++i) h[12 + i] = static_cast<std::uint8_t>(sizeBefore >> (8 * i));
  const std::uint32_t crc = plat::journal::Crc32(h, 20);
  for (int i = 0; i < 4; ++i) h[20 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return std::string(reinterpret_cast<char*>(h), sizeof h);
}

std::string Entry(std::uint32_t n, const std::string& old) {
  std::string e(4, '\0');
  for (int i = 0; i < 4; ++i) e[i] = static_cast<char>(n >> (8 * i));
  e += old;
  const std::uint32_t crc = plat::journal::Crc32(reinterpret_cast<const std::uint8_t*>(e.data()), e.size());
  for (int i = 0; i < 4; ++i) e += static_cast<char>(crc >> (8 * i));
  return e;
}

TEST_F(Journal, RecoveryPutsBackWholeEntriesAndIgnoresWhatIsCutShortOrDamaged) {
  const std::string now = Record('X') + Record('b') + Record('Y') + Record('Z');  // record 3 appended
  const std::string two = Header(3 * kSize) + Entry(0, Record('a')) + Entry(2, Record('c'));
  std::string damaged = two;
  damaged[damaged.size() - 10] ^= 1;
  std::string badHeader = Header(3 * kSize) + Entry(0, Record('a'));
  badHeader[13] ^= 1;
  const struct {
    const char* name;
    std::string journal;
    std::string left;
  } cases[] = {
      {"every entry put back, the added record cut off", two, Record('a') + Record('b') + Record('c')},
      {"the last entry cut short", two.substr(0, two.size() - 1), Record('a') + Record('b') + Record('Y')},
      {"the last entry damaged", damaged, Record('a') + Record('b') + Record('Y')},
      {"only a header: the added record cut off", Header(3 * kSize), Record('X') + Record('b') + Record('Y')},
      {"a header cut short: nothing had begun", Header(3 * kSize).substr(0, 23), now},
      {"a damaged header", badHeader, now},
      {"an empty journal", "", now},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("HAPPOINT.DAT", now);
    dir.Write(".HAPPOINT.DAT-journal", c.journal);
    plat::RecoverDataDirectory(dir.path());
    EXPECT_EQ(dir.Read("HAPPOINT.DAT"), c.left);
    EXPECT_FALSE(dir.Exists(".HAPPOINT.DAT-journal"));
  }

  // Opening the file puts its journal back first, whatever the spelling.
  dir.Write("HAPPOINT.DAT", now);
  dir.Write(".HAPPOINT.DAT-journal", two);
  notes::OpenNoteFile("happoint.dat");
  notes::CountNoteRecords();
  EXPECT_EQ(notes::noteCount, 3u);
  notes::CloseNoteFile();
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), Record('a') + Record('b') + Record('c'));
}

TEST_F(Journal, ASaveUnderWayIsNotRolledBackByAnotherOpenOfItsFile) {
  dir.Write("HAPPOINT.DAT", kBefore);
  notes::OpenNoteFile("HAPPOINT.DAT");
  Stage(Record('X'));
  notes::WriteNote(1);
  ASSERT_TRUE(dir.Exists(".HAPPOINT.DAT-journal"));
  // Another program's start (the data-file creator's) leaves a journal that
  // is in use alone.
  const pid_t child = fork();
  if (child == 0) {
    const std::string program = std::string(DK_BUILD_DIR) + "/dkmake";
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execl(program.c_str(), "dkmake", "--data-dir", dir.path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(dir.Exists(".HAPPOINT.DAT-journal"));
  EXPECT_EQ(dir.Read("HAPPOINT.DAT").substr(kSize, kSize), Record('X'));
  plat::RecoverDataDirectory(dir.path());  // this program's own is in use too
  EXPECT_EQ(dir.Read("HAPPOINT.DAT").substr(kSize, kSize), Record('X'));
  notes::CloseNoteFile();
  EXPECT_FALSE(dir.Exists(".HAPPOINT.DAT-journal"));
  EXPECT_EQ(dir.Read("HAPPOINT.DAT"), Record('a') + Record('X') + Record('c') + Record('d') + Record('e'));
}

}  // namespace
