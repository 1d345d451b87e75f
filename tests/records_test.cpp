// The note and daily record files: byte layout, reads and writes by record
// number, case-blind names, odd files, and writes that fail on a real device.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/host/files.h"
#include "records/dailyrec.h"
#include "records/noterec.h"
#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

using notes::kNoteRecordSize;
using planner::kDailyRecordSize;

// A note record whose every byte is known: heading value, then the filler
// byte f in all other heading places and body cells f + cell.
notes::NoteRecord MakeNote(const std::string& heading, std::uint8_t f) {
  notes::NoteRecord r;
  std::memset(&r, f, sizeof r);
  // Cells wrap at 256, so with f = 3 cell 252 is 255 and cell 253 is 0. Neighbouring cells differ,
  // which makes a shifted read or write visible.
  for (int i = 0; i < notes::kBodyCells; ++i) r.body[i] = static_cast<std::uint8_t>(f + i);
  // Set last, because the fill above also covers the length byte and the heading's characters.
  notes::SetHeading(r, heading);
  return r;
}

std::string NoteBytes(const notes::NoteRecord& r) {
  // The buffer must have the full record size beforehand, since EncodeNote writes through a bare
  // pointer and cannot enlarge it.
  std::string out(kNoteRecordSize, '\0');
  notes::EncodeNote(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

testing::AssertionResult SameNote(const notes::NoteRecord& a, const notes::NoteRecord& b);

std::string DailyBytes(const planner::DailyRecord& r) {
  std::string out(kDailyRecordSize, '\0');
  planner::EncodeDaily(r, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

// A new HDAILY.DAT record: heading "XXX", 17 empty lines, other bytes 0.
std::string FreeDailyBytes() {
  // Zeroed first, so that the bytes behind the "XXX" and all of the lines are 0 in the file as
  // well.
  planner::DailyRecord r{};
  planner::SetText(r.heading, "XXX");
  return DailyBytes(r);
}

// Compares file contents, naming the first differing byte instead of
// printing kilobytes.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return testing::AssertionSuccess();
  // If one content is the beginning of the other, the position reported is the shorter length: 5
  // bytes against 8 with the same start gives byte 5.
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at byte "
                                     << i;
}

// Compares the records as they would stand in a file, so leftover characters behind the heading's
// length count too.
testing::AssertionResult SameNote(const notes::NoteRecord& a, const notes::NoteRecord& b) {
  return SameBytes(NoteBytes(a), NoteBytes(b));
}

class Records : public dktest::AppTest {
 protected:
  void TearDown() override {
    // A test that stopped early may have left a file open, so both are closed here. Closing a file
    // that is not open sets an error status, which the IoResult() below takes away.
    notes::CloseNoteFile();
    planner::CloseDailyFile();
    plat::IoResult();
    AppTest::TearDown();
  }
  // A note file of the given records.
  void WriteNotes(const std::string& name, const std::vector<notes::NoteRecord>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += NoteBytes(r);
    dir.Write(name, bytes);
  }
};

TEST_F(Records, NoteFieldsSitAtTheirOffsets) {
  notes::NoteRecord r{};
  notes::SetHeading(r, "3/7/94");
  // The last place of the heading field. With the length byte in front it lands at offset 80, and
  // the body follows at 81, so body[1500] is at 81 + 1500 = 1581.
  r.headingChars[79] = 0x33;
  r.body[0] = 0x11;
  r.body[1500] = 0x22;
  const std::string b = NoteBytes(r);
  EXPECT_EQ(b[0], 6);
  EXPECT_EQ(b.substr(1, 6), "3/7/94");
  EXPECT_EQ(b[80], 0x33);
  EXPECT_EQ(b[81], 0x11);
  EXPECT_EQ(b[1581], 0x22);

  notes::NoteRecord back;
  // Filled with a value the record does not use, so that any field DecodeNote left out would show
  // up in the comparison.
  std::memset(&back, 0xEE, sizeof back);
  notes::DecodeNote(reinterpret_cast<const std::uint8_t*>(b.data()), back);
  EXPECT_TRUE(SameNote(back, r));
  EXPECT_EQ(notes::Heading(back), "3/7/94");
}

TEST_F(Records, DailyFieldsSitAtTheirOffsets) {
  planner::DailyRecord r{};
  planner::SetText(r.heading, "12/25/94");
  planner::SetText(r.lines[0], "Dentist");
  planner::SetText(r.lines[16], std::string(80, 'z'));
  const std::string b = DailyBytes(r);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b.substr(1, 8), "12/25/94");
  EXPECT_EQ(b[81], 7);
  EXPECT_EQ(b.substr(82, 7), "Dentist");
  EXPECT_EQ(b[81 + 81 * 16], 80);
  EXPECT_EQ(b[82 + 81 * 16], 'z');
  EXPECT_EQ(b[1457], 'z');

  planner::DailyRecord back{};
  planner::DecodeDaily(reinterpret_cast<const std::uint8_t*>(b.data()), back);
  EXPECT_TRUE(SameBytes(DailyBytes(back), b));
  EXPECT_EQ(planner::Text(back.lines[0]), "Dentist");
}

TEST_F(Records, TextsAreLengthPrefixedAndNeverReadPastTheirCapacity) {
  notes::NoteRecord r = MakeNote("", 'q');
  r.headingLength = 200;  // a damaged length byte
  // The length byte claims 200, but the heading field holds 80 characters; reading on would return
  // body bytes as text.
  EXPECT_EQ(notes::Heading(r), std::string(80, 'q'));

  notes::SetHeading(r, "a longer heading");
  // Only five characters and the length are written. They replace "a lon" and leave "ger heading"
  // in the field, although Heading() no longer shows it.
  notes::SetHeading(r, "short");
  EXPECT_EQ(notes::Heading(r), "short");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.headingChars), 16), "shortger heading");  // bytes after stay

  notes::SetHeading(r, std::string(100, 'x'));
  EXPECT_EQ(r.headingLength, 80);
  EXPECT_EQ(notes::Heading(r), std::string(80, 'x'));
  EXPECT_EQ(r.body[0], 'q');  // the cut value does not spill into the body

  planner::DailyRecord d{};
  std::memset(&d, 'w', sizeof d);
  d.lines[3].length = 255;
  EXPECT_EQ(planner::Text(d.lines[3]), std::string(80, 'w'));
  planner::SetText(d.lines[3], std::string(90, 'y'));
  EXPECT_EQ(d.lines[3].length, 80);
  // The next line's length byte still has its fill value, so the 90 characters were cut at 80 and
  // did not run over.
  EXPECT_EQ(d.lines[4].length, 'w');
}

TEST_F(Records, ReadAtTheEndFailsAndWriteThereAddsARecord) {
  const notes::NoteRecord a = MakeNote("1/1/95", 1), b = MakeNote("1/2/95", 2), c = MakeNote("1/3/95", 3);
  WriteNotes("HAPPOINT.DAT", {a, b});
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::CountNoteRecords();
  ASSERT_EQ(notes::noteCount, 2u);
  EXPECT_EQ(plat::IoResult(), 0);

  notes::ReadNote(1);
  EXPECT_EQ(plat::IoResult(), 0);
  EXPECT_TRUE(SameNote(notes::noteRecord, b));

  notes::noteRecord = c;
  // Records count from 0, so the number 2 is one past the last of two. The failed read must leave
  // c in memory, because the write below takes its data from there.
  notes::ReadNote(notes::noteCount);
  EXPECT_NE(plat::IoResult(), 0);
  EXPECT_EQ(plat::IoResult(), 0);  // reading the status resets it
  EXPECT_TRUE(SameNote(notes::noteRecord, c));

  // Writing at exactly the count is allowed and makes the file one record longer.
  notes::WriteNote(notes::noteCount);
  notes::CountNoteRecords();
  EXPECT_EQ(notes::noteCount, 3u);
  notes::CloseNoteFile();
  EXPECT_EQ(plat::IoResult(), 0);
  EXPECT_TRUE(SameBytes(dir.Read("HAPPOINT.DAT"), NoteBytes(a) + NoteBytes(b) + NoteBytes(c)));

  // A write past the end is refused with the report.
  notes::OpenNoteFile("HAPPOINT.DAT");
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(5); }), 100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 100 at WriteNote.\n");
  // Record 5 would have left a gap behind the three existing records; the refused write must not
  // have stretched the file.
  EXPECT_EQ(dir.Read("HAPPOINT.DAT").size(), 3u * kNoteRecordSize);
}

TEST_F(Records, AShorterHeadingLeavesTheOldTailInTheFile) {
  WriteNotes("HAPPOINT.DAT", {MakeNote("12/25/94", 0)});
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::ReadNote(0);
  notes::SetHeading(notes::noteRecord, "1/1/95");
  notes::WriteNote(0);
  notes::CloseNoteFile();

  const std::string file = dir.Read("HAPPOINT.DAT");
  EXPECT_EQ(file[0], 6);
  // The six new characters cover "12/25/" and the old "94" stays behind them. The length of 6
  // keeps it out of the heading when the record is read again.
  EXPECT_EQ(file.substr(1, 8), "1/1/9594");

  // Memory is overwritten first, so the heading checked below can only have come from the file.
  notes::noteRecord = MakeNote("", 9);
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::ReadNote(0);
  notes::CloseNoteFile();
  EXPECT_EQ(notes::Heading(notes::noteRecord), "1/1/95");
  EXPECT_EQ(plat::IoResult(), 0);
}

TEST_F(Records, SpellingsOfANameOpenOneFile) {
  WriteNotes("HAPPOINT.dat", {MakeNote("", 0)});
  notes::noteRecord = MakeNote("3/7/94", 4);
  notes::OpenNoteFile("HAPPOINT.DAT");
  notes::WriteNote(0);
  notes::CloseNoteFile();
  EXPECT_EQ(plat::IoResult(), 0);
  // The write through the other spelling must have gone into the existing file and not made a
  // second one beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
  EXPECT_TRUE(SameBytes(dir.Read("HAPPOINT.dat"), NoteBytes(notes::noteRecord)));

  dir.Write("HDAILY.dat", FreeDailyBytes() + FreeDailyBytes());
  planner::OpenDailyFile("HDAILY.DAT");
  planner::CountDailyRecords();
  EXPECT_EQ(planner::dailyCount, 2u);

  EXPECT_EQ(plat::ResolveName("hnote.DAT"), "hnote.DAT");  // no such file: as given
  EXPECT_EQ(plat::ResolveName("hdaily.DAT"), "HDAILY.dat");
  EXPECT_TRUE(plat::FileExists("Hdaily.Dat"));
  EXPECT_FALSE(plat::FileExists("Hnote.dat"));
}

// Names found without regard to case are remembered while the directory is
// unchanged; a rename or a new spelling is seen at once, also within the same
// second as the lookup before it.
TEST_F(Records, ARememberedSpellingFollowsTheDirectory) {
  const std::string d = dir.path();
  const auto age = [&d] {  // the directory as if last changed a minute ago
    // Only the modification time is moved; UTIME_OMIT leaves the access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, d.c_str(), times, 0), 0);
  };
  dir.Write("abc.DAT", "x");
  // With the directory's time a minute back, the rename below is certain to change it, even on a
  // file system that keeps whole seconds.
  age();
  EXPECT_EQ(plat::ResolveName("ABC.dat"), "abc.DAT");
  EXPECT_EQ(plat::ResolveName("ABC.dat"), "abc.DAT");  // remembered
  fs::rename(d + "/abc.DAT", d + "/Abc.dat");
  EXPECT_EQ(plat::ResolveName("ABC.dat"), "Abc.dat");
  dir.Write("ABC.DAT", "y");  // a smaller spelling, in the same second
  // Two files now match without regard to case and neither matches exactly. The smaller name in
  // byte order is chosen: "B" (0x42) comes before "b" (0x62).
  EXPECT_EQ(plat::ResolveName("abc.dat"), "ABC.DAT");
  fs::remove(d + "/ABC.DAT");
  fs::remove(d + "/Abc.dat");
  EXPECT_EQ(plat::ResolveName("abc.dat"), "abc.dat");
}

TEST_F(Records, WholeTextFilesAreReadUpToTheLimit) {
  dir.Write("HELP.DAT", "page one$page two$");
  std::string text = "old";
  EXPECT_TRUE(plat::ReadWholeFile("help.dat", text, 1000));
  EXPECT_EQ(text, "page one$page two$");
  // The limit cuts the text after 8 bytes, and the new text replaces the old one instead of being
  // added to it.
  EXPECT_TRUE(plat::ReadWholeFile(dir.path() + "/HELP.DAT", text, 8));
  EXPECT_EQ(text, "page one");
  text = "kept";
  EXPECT_FALSE(plat::ReadWholeFile("MISSING.TXT", text, 1000));
  EXPECT_EQ(text, "kept");
}

TEST_F(Records, NewDailyFileHasTwoFreeRecordsAndGrowsByWrite) {
  dir.Write("HDAILY.DAT", FreeDailyBytes() + FreeDailyBytes());
  planner::OpenDailyFile("HDAILY.dat");
  planner::CountDailyRecords();
  ASSERT_EQ(planner::dailyCount, 2u);
  for (std::uint32_t n = 0; n < 2; ++n) {
    // Cleared before each read, so the "XXX" has to come from the file and not from the round
    // before.
    planner::dailyRecord = planner::DailyRecord{};
    planner::ReadDaily(n);
    EXPECT_EQ(plat::IoResult(), 0);
    EXPECT_EQ(planner::Text(planner::dailyRecord.heading), "XXX");
  }

  planner::SetText(planner::dailyRecord.heading, "3/7/94");
  planner::SetText(planner::dailyRecord.lines[2], "Meeting");
  // Kept from before the failing read below, which must not touch the record in memory. The same
  // bytes are then written twice, as records 2 and 3.
  const std::string before = DailyBytes(planner::dailyRecord);
  planner::ReadDaily(planner::dailyCount);
  EXPECT_NE(plat::IoResult(), 0);
  EXPECT_TRUE(SameBytes(DailyBytes(planner::dailyRecord), before));

  planner::WriteDaily(planner::dailyCount);
  planner::CountDailyRecords();
  EXPECT_EQ(planner::dailyCount, 3u);
  // Takes no record number: it puts the record in memory on the end of the file.
  planner::AppendDaily();
  EXPECT_EQ(plat::IoResult(), 0);
  planner::CloseDailyFile();
  EXPECT_TRUE(SameBytes(dir.Read("HDAILY.DAT"), FreeDailyBytes() + FreeDailyBytes() + before + before));
}

TEST_F(Records, OddAndEmptyFilesCountWholeRecordsOnly) {
  struct Case {
    std::size_t size;
    std::uint32_t count;
  };
  // The count is the size divided by the record size, rounded down: two records and 100 bytes
  // count as 2, and one byte short of a record counts as 0.
  for (const Case c : {Case{0, 0}, Case{100, 0}, Case{2 * kNoteRecordSize + 100, 2}, Case{kNoteRecordSize - 1, 0}}) {
    SCOPED_TRACE(c.size);
    std::string bytes(c.size, '\0');
    // The bytes repeat only every 256 places, so most reads from a wrong offset give different
    // contents.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    dir.Write("HREMIND.DAT", bytes);
    notes::OpenNoteFile("HREMIND.dat");
    notes::CountNoteRecords();
    EXPECT_EQ(notes::noteCount, c.count);
    EXPECT_EQ(plat::IoResult(), 0);

    const notes::NoteRecord marker = MakeNote("marker", 5);
    notes::noteRecord = marker;
    notes::ReadNote(c.count);  // the partial last record is not readable
    EXPECT_EQ(plat::IoResult(), plat::kErrDiskRead);
    EXPECT_TRUE(SameNote(notes::noteRecord, marker));
    if (c.count > 0) {
      notes::ReadNote(c.count - 1);
      EXPECT_EQ(plat::IoResult(), 0);
      EXPECT_TRUE(SameBytes(NoteBytes(notes::noteRecord), bytes.substr((c.count - 1) * kNoteRecordSize, kNoteRecordSize)));
    }

    // Adding a record covers the partial tail: the file is whole again.
    notes::noteRecord = marker;
    notes::AppendNote();
    EXPECT_EQ(plat::IoResult(), 0);
    notes::CloseNoteFile();
    // For the file of two records and 100 bytes, the marker starts where the spare bytes did. The
    // result is exactly three records.
    EXPECT_TRUE(SameBytes(dir.Read("HREMIND.DAT"), bytes.substr(0, c.count * kNoteRecordSize) + NoteBytes(marker)));
  }
}

TEST_F(Records, MissingFileFailsQuietlyUntilAWrite) {
  notes::OpenNoteFile("HNOTE.DAT");
  EXPECT_NE(plat::IoResult(), 0);
  // A stale count, to show that counting without an open file sets it to 0 and does not just leave
  // it alone.
  notes::noteCount = 7;
  notes::CountNoteRecords();
  EXPECT_EQ(notes::noteCount, 0u);
  EXPECT_EQ(plat::IoResult(), plat::kErrFileNotOpen);

  const notes::NoteRecord marker = MakeNote("kept", 3);
  notes::noteRecord = marker;
  notes::ReadNote(0);
  EXPECT_NE(plat::IoResult(), 0);
  EXPECT_TRUE(SameNote(notes::noteRecord, marker));
  // AppendNote reports failure through the status and returns, whereas the Write calls end the run
  // with the error as exit code, as WriteDaily does below.
  notes::AppendNote();
  EXPECT_NE(plat::IoResult(), 0);
  notes::CloseNoteFile();
  EXPECT_EQ(plat::IoResult(), plat::kErrFileNotOpen);
  EXPECT_FALSE(dir.Exists("HNOTE.DAT"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { planner::WriteDaily(0); }), 103);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 103 at WriteDaily.\n");
  EXPECT_FALSE(dir.Exists("HDAILY.DAT"));
}

TEST_F(Records, FilesBeyondTwoAndFourGigabytesCountAndReadRight) {
  // The sizes lie just past what signed and unsigned 32-bit offsets can hold. Cut to 32 bits, the
  // second would be one record and one byte, and the count would come out as 1.
  for (const std::uint64_t size : {(1ull << 31) + 3 * kNoteRecordSize + 10, (1ull << 32) + kNoteRecordSize + 1}) {
    SCOPED_TRACE(size);
    dir.Write("HFACTS.DAT", "");
    std::error_code ec;
    // Extends the empty file without writing data, so where sparse files are supported the
    // gigabytes take up almost no disk space.
    fs::resize_file(dir.path() + "/HFACTS.DAT", size, ec);
    if (ec) GTEST_SKIP() << "no sparse file: " << ec.message();
    notes::OpenNoteFile("HFACTS.DAT");
    notes::CountNoteRecords();
    const std::uint32_t count = static_cast<std::uint32_t>(size / kNoteRecordSize);
    ASSERT_EQ(notes::noteCount, count);

    const notes::NoteRecord far = MakeNote("far away", 8);
    notes::noteRecord = far;
    notes::WriteNote(count - 1);
    notes::CloseNoteFile();
    // Cleared so that the text read back must come from the file at the far offset.
    notes::noteRecord = MakeNote("", 0);
    notes::OpenNoteFile("HFACTS.DAT");
    notes::ReadNote(count - 1);
    EXPECT_EQ(plat::IoResult(), 0);
    EXPECT_TRUE(SameNote(notes::noteRecord, far));
    // The record before it was never written and must still read as zeros; a write at a wrong
    // offset could have reached into it.
    notes::ReadNote(count - 2);
    EXPECT_EQ(plat::IoResult(), 0);
    EXPECT_EQ(notes::noteRecord.body[700], 0);
    notes::CloseNoteFile();
    // The last whole record was rewritten in place, so the few spare bytes behind it are still
    // there and the size has not changed.
    EXPECT_EQ(fs::file_size(dir.path() + "/HFACTS.DAT"), size);
    fs::remove(dir.path() + "/HFACTS.DAT");
  }
}

TEST_F(Records, ADeviceInPlaceOfADataFileIsNotOpened) {
  // A link to a device whose writes all fail with "disk full". The open itself has to refuse it,
  // so the calls after it find no open file.
  fs::create_symlink("/dev/full", dir.path() + "/Hnote.dat");
  notes::OpenNoteFile("HNOTE.DAT");
  EXPECT_EQ(plat::IoResult(), plat::kErrAccessDenied);
  notes::AppendNote();
  EXPECT_EQ(plat::IoResult(), plat::kErrFileNotOpen);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(0); }), 103);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 103 at WriteNote.\n");
}

// A 64 KB memory disk under the scratch directory, gone when the test ends.
class SmallDisk : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    disk = dir.path() + "/disk";
    fs::create_directory(disk);
    // Mounting needs privileges, so the tests are skipped without them. TearDown still runs after
    // a skip, which is why the success is kept in a flag.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    mounted = true;
  }
  void TearDown() override {
    notes::CloseNoteFile();
    // Comes after the note file is closed and before the base teardown. MNT_DETACH takes the disk
    // out of the directory tree at once, even if something still has a file open on it.
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
    Records::TearDown();
  }
  std::string disk;
  bool mounted = false;
};

TEST_F(SmallDisk, FillingTheDiskNeverTearsARecord) {
  const std::string file = disk + "/HAPPOINT.DAT";
  std::vector<notes::NoteRecord> written = {MakeNote("1/1/95", 1), MakeNote("1/2/95", 2)};
  WriteNotes("disk/HAPPOINT.DAT", written);
  // Leaves less than 24 KB free, so the disk fills after a modest number of appends.
  dir.Write("disk/filler", std::string(40 * 1024, 'f'));

  notes::OpenNoteFile(file);
  int status = 0;
  // The limit only guards against a disk that never fills. A record has at least 1582 bytes, as
  // body[1500] is at offset 1581, so 57 of them would need more than the disk's 64 KB.
  for (int i = 3; i < 60 && status == 0; ++i) {
    // Taken before each append, as it is not known beforehand which one will fail.
    const std::string before = dir.Read("disk/HAPPOINT.DAT");
    notes::noteRecord = MakeNote("1/" + std::to_string(i) + "/95", static_cast<std::uint8_t>(i));
    notes::AppendNote();
    status = plat::IoResult();
    if (status == 0) {
      written.push_back(notes::noteRecord);
    } else {
      EXPECT_TRUE(SameBytes(dir.Read("disk/HAPPOINT.DAT"), before));  // the failed append left no trace
    }
  }
  EXPECT_EQ(status, plat::kErrDiskWrite);
  // At least one append has to succeed before the disk is full, or the loop would have shown
  // nothing about growing the file.
  ASSERT_GT(written.size(), 2u);

  std::string expect;
  for (const auto& r : written) expect += NoteBytes(r);
  EXPECT_TRUE(SameBytes(dir.Read("disk/HAPPOINT.DAT"), expect));

  // Brings the count up to date, so that the write below aims exactly at the end of the file. That
  // is the one place where it needs new space.
  notes::CountNoteRecords();
  notes::noteRecord = MakeNote("one too many", 77);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(notes::noteCount); }), 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 101 at WriteNote.\n");
  EXPECT_TRUE(SameBytes(dir.Read("disk/HAPPOINT.DAT"), expect));

  // Records already in the file can still be rewritten in place.
  notes::OpenNoteFile(file);
  notes::WriteNote(0);
  notes::CloseNoteFile();
  // Record 0 now holds the "one too many" note that could not be added, and all records after it
  // are unchanged.
  EXPECT_TRUE(SameBytes(dir.Read("disk/HAPPOINT.DAT"), NoteBytes(notes::noteRecord) + expect.substr(kNoteRecordSize)));
}

TEST_F(SmallDisk, AFailedRewriteIntoAHolePutsTheOldBytesBack) {
  // A sparse file: only the page of record 0 holds data, so rewriting record
  // 2 (which starts in that page and ends in the next) needs a new page.
  const std::string file = disk + "/HAPPOINT.DAT";
  dir.Write("disk/HAPPOINT.DAT", "");
  // Sets the length to 20 records without giving them any disk space; they read as zeros until
  // they are written.
  fs::resize_file(file, 20 * kNoteRecordSize);
  notes::noteRecord = MakeNote("1/1/95", 1);
  notes::OpenNoteFile(file);
  notes::WriteNote(0);
  notes::CloseNoteFile();

  // Fill the disk to the last byte.
  std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  // Without a buffer each fwrite goes to the disk straight away, so the short count that ends the
  // loop comes at the moment the disk is full.
  std::setvbuf(filler, nullptr, _IONBF, 0);
  const std::string chunk(512, 'f');
  while (std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size()) {
  }
  std::fclose(filler);

  const std::string before = dir.Read("disk/HAPPOINT.DAT");
  notes::noteRecord = MakeNote("1/3/95", 3);
  notes::OpenNoteFile(file);
  testing::internal::CaptureStderr();
  // The first part of record 2 fits into the page that record 0 already uses, and the rest finds
  // no space. The part already written must then be taken back.
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(2); }), 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 101 at WriteNote.\n");
  EXPECT_TRUE(SameBytes(dir.Read("disk/HAPPOINT.DAT"), before));
}

TEST_F(SmallDisk, WriteProtectedDiskStillReads) {
  const notes::NoteRecord a = MakeNote("3/7/94", 6);
  WriteNotes("disk/HREMIND.DAT", {a});
  // Remounted only after the file has been written, since nothing can be put on the disk from here
  // on.
  ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  notes::noteRecord = MakeNote("", 0);
  // Opening must fall back to reading alone, and the lower-case name has to be matched inside the
  // given directory, not the current one.
  notes::OpenNoteFile(disk + "/hremind.dat");
  notes::ReadNote(0);
  EXPECT_EQ(plat::IoResult(), 0);
  EXPECT_TRUE(SameNote(notes::noteRecord, a));
  notes::AppendNote();
  EXPECT_EQ(plat::IoResult(), plat::kErrWriteProtected);
  testing::internal::CaptureStderr();
  // The error that AppendNote left in the status is the exit code here, because WriteNote ends the
  // run.
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(0); }), 150);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 150 at WriteNote.\n");
}

TEST_F(Records, ImmutableFileReadsButRefusesWrites) {
  const notes::NoteRecord a = MakeNote("", 4);
  WriteNotes("Hnote.dat", {a});
  // The flag needs privileges and a file system that supports it. The name is relative, so the
  // command works on the current directory.
  if (std::system("chattr +i Hnote.dat 2>/dev/null") != 0) GTEST_SKIP() << "chattr +i not available";
  struct Unlock {
    // Runs however the test is left. An immutable file cannot be deleted, so the scratch directory
    // could not be removed while the flag is set.
    ~Unlock() { (void)std::system("chattr -i Hnote.dat 2>/dev/null"); }
  } unlock;

  notes::noteRecord = MakeNote("", 0);
  notes::OpenNoteFile("Hnote.dat");
  notes::ReadNote(0);
  EXPECT_EQ(plat::IoResult(), 0);
  EXPECT_TRUE(SameNote(notes::noteRecord, a));
  // Changes one byte in memory, so that a write that did get through would show in the comparison
  // at the end.
  notes::noteRecord.body[1] = 'X';
  testing::internal::CaptureStderr();
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::WriteNote(0); }), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 5 at WriteNote.\n");
  EXPECT_TRUE(SameBytes(dir.Read("Hnote.dat"), NoteBytes(a)));
}

// Bits in the child's exit code for each check that failed.
TEST_F(Records, AFileTheUserMayReadButNotWrite) {
  const notes::NoteRecord a = MakeNote("3/7/94", 4);
  WriteNotes("Hnote.dat", {a});
  // Takes the write permission away from everyone; root would ignore this, which is why the checks
  // run as another user.
  chmod("Hnote.dat", 0444);
  const dktest::ChildResult r = dktest::RunAsNobody([&a] {
    // Each check has its own bit, so an exit code of 6 means that the read (2) and the append (4)
    // went wrong.
    int failed = 0;
    notes::noteRecord = MakeNote("", 0);
    notes::OpenNoteFile("HNOTE.DAT");
    if (plat::IoResult() != 0) failed |= 1;
    notes::ReadNote(0);
    if (plat::IoResult() != 0 || NoteBytes(notes::noteRecord) != NoteBytes(a)) failed |= 2;
    notes::AppendNote();
    // The open above succeeded with read access alone, so the missing permission only comes to
    // light at the first write.
    if (plat::IoResult() != plat::kErrAccessDenied) failed |= 4;
    notes::noteRecord.body[1] = 'X';
    if (dktest::ExitCodeOf([] { notes::WriteNote(0); }) != 5) failed |= 8;
    return failed;
  });
  EXPECT_EQ(r.code, 0);
  // The report comes from the WriteNote in the last check, and it must be the only thing the child
  // printed there.
  EXPECT_EQ(r.err, "Runtime error 5 at WriteNote.\n");
  EXPECT_TRUE(SameBytes(dir.Read("Hnote.dat"), NoteBytes(a)));
}

}  // namespace
