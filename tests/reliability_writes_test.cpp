// Every write path under a failing disk. Each row is one operation that
// writes data files, run once as it is to count the changing operations it
// makes; then it is run again with each of them failing in turn (a full,
// failing, read-only or forbidden disk that stays so). Every run must end
// with the exact report, and leave every file a whole number of records,
// each record either its old or its new bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/links.h"
#include "calendar_fixture.h"
#include "dkmake/dkmake.h"
#include "envguard.h"
#include "exchange/ical.h"
#include "exchange/vcard.h"
#include "harness.h"
#include "install_fixture.h"
#include "notes/notesapp.h"
#include "phonebook/phonebook.h"
#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "phonebook_fixture.h"
#include "planner/planner.h"
#include "platform/core/exitcode.h"
#include "platform/headless/headless.h"
#include "platform/host/faults.h"
#include "platform/host/files.h"
#include "platform/host/hostfile.h"
#include "platform/host/settings.h"
#include "platform/run/exec.h"
#include "records/dailyrec.h"
#include "records/noterec.h"
#include "records/phonerec.h"
#include "reminders/reminders.h"
#include "secret_answers.h"
#include "shell/passwd_tool.h"
#include "ui/event.h"

namespace fs = std::filesystem;

namespace {

using caltest::DailyBytes;
using caltest::NoteBytes;
using dktest::Card;
using dktest::Ext;
using dktest::Key;
using dktest::Type;

// These sizes are the unit in which WholeRecords cuts a file. A write that stops inside a record
// leaves a length that is no multiple of them, and that is how a torn record is noticed.
constexpr int kNote = notes::kNoteRecordSize;
constexpr int kDaily = planner::kDailyRecordSize;
constexpr int kPhone = phonebook::kPhoneRecordSize;
constexpr int kWhole = 0;  // a text file, compared whole

const std::string kConfig = "1\r\n0\r\n\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17\r\n";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// How a failure must show.
enum class Report {
  kRuntimeError,  // "Runtime error N at PLACE." and exit code N
  kPasswdTool,    // dkpasswd's line with the DOS error, exit code 1
  kCopyMessage,   // the copy command's message for the error
  kToolMessage,   // "TOOL: cannot write FILE in DIR: the host's words", exit code 4
};

// One row of the table. Fresh writes `files`, Snapshot reads the names in `checked`, and `run`
// goes through ExitCodeOf once on a good disk and then four times for each changing operation
// counted there. A row must therefore be repeatable and must really change one of its checked
// files, or the assertions after the clean run stop the test.
struct WritePath {
  const char* name;
  std::map<std::string, std::string> files;    // the data directory before
  // A name may be listed here and not in `files`: the data-file creator starts from an empty
  // directory, so its files are absent before and must afterwards be either absent still or
  // complete.
  std::map<std::string, int> checked;          // file (as spelled on disk) -> record size
  // The keys are queued inside the function because each run starts from a reset back end, so a
  // script queued while the table is built would not serve the repeated runs.
  std::function<void()> run;                   // the keys, then the operation
  Report report = Report::kRuntimeError;
};

// Kept at namespace scope so that the callback set in SetUp can append without capturing anything.
// Fresh empties it, so a message found after a run was said in that run.
std::vector<std::string> said;  // what the copy commands said


// Both key sets are loaded before the applet starts, as the calendar rows reach the day notes and
// the day's planner. The inner call must stay qualified: a plain RunCalendar() here would call
// this function again without end.
void RunCalendar() {
  calendar::LoadNoteKeys();
  calendar::LoadPlannerKeys();
  calendar::RunCalendar();
}

// How the exchange tools end after a failed write: their message, exit code 4.
void ToolEnd(const char* tool, const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "%s: %s\n", tool, failure.c_str());
  plat::Exit(4);
}

// Builds the rows afresh with their starting bytes. Most files hold more than the record being
// changed, so that a write landing in a neighbour's place is caught too. The dates are built
// around 3/9/94, the day that Fresh sets as today; the calendar import sets its own date.
std::vector<WritePath> Paths() {
  const std::string free = NoteBytes("");
  // Two filled slots and fourteen free ones make sixteen records. The reminder rows that use this
  // file work on the second slot, with a filled record before it and free ones after.
  const std::string reminders = NoteBytes("1/01 - First", {{1, 'f'}}) + NoteBytes("2/02 - Second", {{1, 's'}}) +
                                Repeat(free, 14);
  // Another day's planner page, placed before and after the edited record so that both neighbours
  // are compared.
  const std::string other = DailyBytes("3/8/94", {{1, "not this one"}});
  const std::string a = Card({{1, "A"}}), b = Card({{1, "B"}, {10, "note"}}), c = Card({{1, "C"}});
  return {
      {"notes: update", {{"Hnote.dat", NoteBytes("KEEP", {{1000, 'X'}})}}, {{"Hnote.dat", kNote}},
       [] {
         Key('u');
         Type("HELLO");
         Key(27);
         Key(27);
         notes::RunNotes();
       }},
      {"notes: delete", {{"Hnote.dat", NoteBytes("HEAD", {{1, 'b'}, {1500, 'c'}})}}, {{"Hnote.dat", kNote}},
       [] {
         Key('d');
         Key('Y');
         Key(27);
         notes::RunNotes();
       }},
      {"reminders: update", {{"HREMIND.DAT", reminders}}, {{"HREMIND.DAT", kNote}},
       [] {
         // Down moves the bar to slot 2, Enter opens its view, u asks for the change and Y
         // confirms it. The three fields then end with Enter each, giving the heading 3/07 -
         // Dentist, before the text goes into the body. The first Esc ends the editor and the
         // second leaves the applet.
         Ext(ui::kScanDown);
         Key(13);
         Key('u');
         Key('Y');
         for (const char* field : {"3", "07", "Dentist"}) {
           Type(field);
           Key(13);
         }
         Type("Card");
         Key(27);
         Key(27);
         reminders::RunReminders();
       }},
      {"reminders: delete", {{"HREMIND.DAT", reminders}}, {{"HREMIND.DAT", kNote}},
       [] {
         // Delete is a command of the list, so no Enter opens the view first, and a single Esc is
         // enough to leave.
         Ext(ui::kScanDown);
         Key('d');
         Key('y');
         Key(27);
         reminders::RunReminders();
       }},
      {"reminders: move", {{"HREMIND.DAT", reminders}}, {{"HREMIND.DAT", kNote}},
       [] {
         // The typed 5 counts from one, so slot 2 is copied over record 4 counted from zero. The
         // source slot stays as it was, which leaves one record different between the old and the
         // new file.
         Ext(ui::kScanDown);
         Key('m');
         Type("5");
         Key(13);
         Key('y');
         Key(27);
         reminders::RunReminders();
       }},
      {"reminders: update past the end of a short file", {{"HREMIND.DAT", NoteBytes("1/01 - First")}},
       {{"HREMIND.DAT", kNote}},
       [] {
         // Four steps down reach slot 5 of a file that holds one record, so the update has to fill
         // the gap and the file grows from one record to five. A failure on the way may leave any
         // whole number of records from one to five.
         for (int i = 0; i < 4; ++i) Ext(ui::kScanDown);
         Key(13);
         Key('u');
         Key('Y');
         Key(13);
         Key(13);
         Key(13);
         Key(27);
         Key(27);
         reminders::RunReminders();
       }},
      {"calendar: add into a free record", {{"HAPPOINT.DAT", free + free}}, {{"HAPPOINT.DAT", kNote}},
       [] {
         // The a is the command and the rest, "one", is the note's text. Both records are free, so
         // the note can go into the file without making it longer.
         Type("aone");
         Key(27);
         Key(27);
         RunCalendar();
       }},
      {"calendar: add at the end", {{"HAPPOINT.DAT", NoteBytes("3/10/94", {{1, 't'}})}},
       {{"HAPPOINT.DAT", kNote}},
       [] {
         // The same keys as in the row before, but the one record belongs to 3/10/94. With no free
         // record the new note has to be appended, which exercises growth of the file.
         Type("aone");
         Key(27);
         Key(27);
         RunCalendar();
       }},
      {"calendar: update", {{"HAPPOINT.DAT", NoteBytes("3/10/94") + NoteBytes("3/9/94", {{1, 'n'}})}},
       {{"HAPPOINT.DAT", kNote}},
       [] {
         // The note of 3/9/94 is the second record, so the update has to find it by its date and
         // write at an offset other than zero.
         Type("uZ");
         Key(27);
         Key(27);
         RunCalendar();
       }},
      {"calendar: delete",
       {{"HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'a'}}) + NoteBytes("3/10/94") + NoteBytes("3/9/94", {{1, 'c'}})}},
       {{"HAPPOINT.DAT", kNote}},
       [] {
         // The day has two notes with another day's note between them, so the middle record must
         // come through each failure unchanged.
         Key('d');
         Key('Y');
         Key(27);
         RunCalendar();
       }},
      {"calendar: cut and paste",
       {{"HAPPOINT.DAT", NoteBytes("3/9/94", {{1, 'A'}, {1500, 'Z'}}) + NoteBytes("3/12/94", {{1, 'x'}})}},
       {{"HAPPOINT.DAT", kNote}},
       [] {
         // Three steps right go from 3/9/94 to 3/12/94, a day that already has a note in the
         // second record. The cut text is held in memory between the two commands, which is why
         // Fresh has to empty the clipboard.
         Key('c');
         for (int i = 0; i < 3; ++i) Ext(ui::kScanRight);
         Type("py");
         Key(27);
         RunCalendar();
       }},
      {"calendar: the day's planner made", {{"HDAILY.DAT", DailyBytes("XXX") + DailyBytes("XXX")}},
       {{"HDAILY.DAT", kDaily}},
       [] {
         Ext(ui::kScanAltA);
         Key(27);
         Key(27);
         RunCalendar();
       }},
      {"calendar: the day's planner made at the end", {{"HDAILY.DAT", DailyBytes("3/10/94")}},
       {{"HDAILY.DAT", kDaily}},
       [] {
         Ext(ui::kScanAltA);
         Key(27);
         Key(27);
         RunCalendar();
       }},
      {"calendar: the day's planners emptied",
       {{"HDAILY.DAT", DailyBytes("3/9/94", {{3, "a"}}) + DailyBytes("3/10/94") + DailyBytes("3/9/94")}},
       {{"HDAILY.DAT", kDaily}},
       [] {
         // Two pages of 3/9/94 stand around one of 3/10/94. If the disk fails between two record
         // writes, the file may hold one page in its new form and the other in its old one, and
         // WholeRecords accepts that mixture.
         Ext(ui::kScanAltD);
         Key('y');
         Key(27);
         RunCalendar();
       }},
      {"planner: a row edited",
       {{"HDAILY.DAT", other + DailyBytes("3/9/94", {{1, "abc"}, {2, "kept"}}) + other}}, {{"HDAILY.DAT", kDaily}},
       [] {
         // This row enters the planner directly and not by way of the calendar, so the record must
         // be chosen by hand. It is set here because Fresh puts it back to 0, which would be the
         // other day's page.
         planner::plannerRecord = 1;
         Ext(ui::kScanDown);
         Key(13);
         Type("Dentist");
         Key(13);
         Key(27);
         planner::RunDailyPlanner();
       }},
      {"phone book: add into the free card", {{"HBPHONE.dat", Card({})}}, {{"HBPHONE.dat", kPhone}},
       [] {
         // Enter after Acme goes on to the next field, so two fields are filled before the first
         // Esc ends the entry. The file's only card is empty and can take the new one in place.
         Key('a');
         Type("Acme");
         Key(13);
         Type("Jones");
         Key(27);
         Key(27);
         phonebook::RunPhoneBook();
       }},
      {"phone book: add at the end", {{"HBPHONE.dat", a}}, {{"HBPHONE.dat", kPhone}},
       [] {
         Key('a');
         Type("Beta");
         Key(27);
         Key(27);
         phonebook::RunPhoneBook();
       }},
      {"phone book: update", {{"HBPHONE.dat", a + b}}, {{"HBPHONE.dat", kPhone}},
       [] {
         Key('u');
         Type("X");
         Key(27);
         Key(27);
         phonebook::RunPhoneBook();
       }},
      {"phone book: delete", {{"HBPHONE.dat", a + b + c}}, {{"HBPHONE.dat", kPhone}},
       [] {
         // PgDn goes to the second of three cards, so the deletion has a neighbour on either side
         // that must keep its bytes.
         Ext(ui::kScanPgDn);
         Key('d');
         Key('y');
         Key(27);
         phonebook::RunPhoneBook();
       }},
      {"phone book: move", {{"HBPHONE.dat", a + b + c}}, {{"HBPHONE.dat", kPhone}},
       [] {
         Ext(ui::kScanPgDn);
         Key('m');
         Type("3");
         Key(13);
         Key('y');
         Key(27);
         phonebook::RunPhoneBook();
       }},
      {"data-file creator: every file made",
       {},
       {{"Hnote.dat", kWhole}, {"HFACTS.DAT", kWhole}, {"DKWARD.cfg", kWhole}, {"HBPHONE.dat", kWhole},
        {"JOURNAL.inf", kWhole}, {"INFO.inf", kWhole}, {"HPHNOTE.DAT", kWhole}, {"HAPPOINT.dat", kWhole},
        {"HREMIND.DAT", kWhole}, {"HDAILY.dat", kWhole}, {"TODO.LST", kWhole}},
       [] { dkmake::RunDkmake(); }},
      {"dkpasswd: a password set", {{"DKWARD.cfg", kConfig}}, {{"DKWARD.cfg", kWhole}},
       [] {
         // The password is asked for twice and both answers must agree. They are set inside the
         // run so that a repeated run does not find them used up. The tool returns its code, and
         // plat::Exit turns it into the exit code that the test reads, which is why a clean run
         // may also end with 0.
         dktest::secretAnswers = {"alpha", "alpha"};
         plat::Exit(shell::RunPasswdTool(false, dktest::ScriptedSecret));
       },
       Report::kPasswdTool},
      {"dkpasswd: the password removed", {{"DKWARD.cfg", "1\r\n0\r\nstored\r\n"}}, {{"DKWARD.cfg", kWhole}},
       [] { plat::Exit(shell::RunPasswdTool(true, dktest::ScriptedSecret)); }, Report::kPasswdTool},
      {"calendar exchange: events imported into the day notes",
       {{"HAPPOINT.DAT", NoteBytes("") + NoteBytes("3/7/26", {{1, 'L'}}) + NoteBytes("")},
        {"HDAILY.DAT", ""},
        {"HREMIND.DAT", ""}},
       {{"HAPPOINT.DAT", kNote}},
       [] {
         // The import works on days of 2026, so the host date is moved from inside the run, after
         // the reset in Fresh. The 7th already has a note in the middle record with free records
         // around it, while the 9th has none.
         plat::headless::SetHostDate(2026, 3, 7);
         ToolEnd("dkical", exchange::ImportCalendar(
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
             "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260307\r\n"
             "SUMMARY:Dentist\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260309\r\n"
             "SUMMARY:Bank\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
             {}).failure);
       },
       Report::kToolMessage},
      {"phone exchange: cards imported", {{"HBPHONE.dat", Card({}) + a}}, {{"HBPHONE.dat", kPhone}},
       [] {
         // The file has one free card and two cards come in, so the import needs both the free
         // place and a new one at the end.
         ToolEnd("dkvcard", exchange::ImportCards("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jane Doe\r\nTEL;TYPE=WORK:1\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zed\r\nEND:VCARD\r\n",
                               false).failure);
       },
       Report::kToolMessage},
      {"backup: the data files copied to drive A",
       {{"HNOTE.DAT", NoteBytes("n")}, {"HREMIND.DAT", reminders}, {"floppy/HNOTE.DAT", NoteBytes("old")}},
       {{"floppy/HNOTE.DAT", kWhole}, {"floppy/HREMIND.DAT", kWhole}},
       [] { plat::RunCommand("copy *.DAT a:\\"); }, Report::kCopyMessage},
  };
}

using Files = std::map<std::string, std::optional<std::string>>;

// SetUp prepares the environment once for the whole test, and Fresh then resets the program and
// the directory before each run. Keeping the two apart lets hundreds of runs share one temporary
// directory and one output callback.
class FailingWrites : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The settings file named here does not exist, so the machine's own settings cannot change a
    // result. Drive A becomes a directory inside the test's own, and PATH leads nowhere, so that
    // no host program is found. ReloadConfig must follow, since the values are read there.
    env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
    env.Set("DKWARD_DRIVE_A", dir.path() + "/floppy");
    env.Set("PATH", dir.path() + "/nothing");
    plat::ReloadConfig();
    // The earlier output callback is kept so that TearDown can put it back for the tests that run
    // after this one.
    before = plat::SetCommandOutput([](const std::string& line) { said.push_back(line); });
  }
  void TearDown() override {
    plat::SetCommandOutput(before);
    plat::ReloadConfig();
    AppTest::TearDown();
  }

  // A fresh program state and data directory for one run of the row.
  void Fresh(const WritePath& p) {
    // The base class's SetUp is named on purpose: calling the one above again would store this
    // test's own callback in `before`, and TearDown would then restore the wrong one.
    AppTest::SetUp();
    // The applets keep their state in globals, which outlive a run that was broken off by an
    // error. Each is put back by hand so that a row does not depend on what the row before it
    // left.
    calendar::clipboardFilled = false;
    for (std::uint8_t& cell : calendar::NoteClipboard) cell = 0;
    notes::noteRecord = notes::NoteRecord{};
    // The data files are closed before the directory is emptied. A handle left open would still
    // refer to the removed file, and the next run would read and write that one instead of the new
    // file.
    notes::CloseNoteFile();
    planner::CloseDailyFile();
    phonebook::ClosePhoneFile();
    planner::dailyRecord = planner::DailyRecord{};
    planner::plannerRecord = 0;
    planner::plannerFound = 0;
    planner::plannerRow = 0;
    planner::todayKey = "3/9/94";
    dktest::ResetPhoneBookState();
    // The result is dropped because the call is made for its effect: reading the last I/O error
    // also clears it, so a failure from the previous run is not reported by this one.
    plat::IoResult();
    said.clear();
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    // Made before the files are written, since the backup row puts one of them inside it.
    fs::create_directory(dir.path() + "/floppy");
    for (const auto& [name, bytes] : p.files) dir.Write(name, bytes);
  }

  // A missing file is kept as no value and an empty file as an empty string, so creating a file of
  // no bytes still counts as a change.
  Files Snapshot(const WritePath& p) const {
    Files out;
    for (const auto& [name, size] : p.checked) {
      (void)size;
      if (dir.Exists(name)) out[name] = dir.Read(name);
      else out[name] = std::nullopt;
    }
    return out;
  }

  // The code is -1 when the run came back without calling plat::Exit, and otherwise the exit code.
  struct Outcome {
    int code;
    std::string err, out;
  };
  // The captures are closed after ExitCodeOf returns, which it also does when the run ends through
  // plat::Exit. Nothing may return early between the two halves, or the next capture would start
  // while this one is open.
  Outcome Run(const WritePath& p) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Outcome o;
    o.code = dktest::ExitCodeOf(p.run);
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    return o;
  }

  dktest::EnvGuard env;
  plat::CommandOutput before = nullptr;
};

// Each record of `got` is that record of `old` or of `now`; the file is a
// whole number of records and no longer or shorter than the two allow.
testing::AssertionResult WholeRecords(const std::optional<std::string>& got, const std::optional<std::string>& old,
                                      const std::optional<std::string>& now, int size) {
  // A file equal to either state passes at once, which also covers a file that is still missing.
  // Past this line the file is a mixture. For a text file that is a failure, and for a record file
  // each record is looked at.
  if (got == old || got == now) return testing::AssertionSuccess();
  if (size == kWhole || !got) return testing::AssertionFailure() << "neither the old nor the new file";
  const std::string o = old.value_or(""), n = now.value_or(""), g = *got;
  // With records of 1582 bytes, a file of 3164 bytes holds two and goes on, while one of 3000
  // bytes leaves a remainder of 1418 and is torn.
  if (g.size() % static_cast<std::size_t>(size) != 0)
    return testing::AssertionFailure() << "a torn record: " << g.size() << " bytes";
  // For an operation that grows a file from one record to five, two to four records are accepted
  // here as well. Six would be made up, and none would mean that the old record was lost.
  if (g.size() > std::max(o.size(), n.size()) || g.size() < std::min(o.size(), n.size()))
    return testing::AssertionFailure() << "records lost or made: " << g.size() << " bytes";
  for (std::size_t at = 0; at < g.size(); at += static_cast<std::size_t>(size)) {
    const std::string r = g.substr(at, static_cast<std::size_t>(size));
    // A record must match at its own position, so a good record written to the wrong place fails.
    // The test of `at` comes first because substr throws when the start lies beyond the end, as
    // happens when one state is shorter than the other.
    if ((at < o.size() && r == o.substr(at, static_cast<std::size_t>(size))) ||
        (at < n.size() && r == n.substr(at, static_cast<std::size_t>(size))))
      continue;
    return testing::AssertionFailure() << "record " << at / static_cast<std::size_t>(size) << " is neither";
  }
  return testing::AssertionSuccess();
}

// The number serves as the expected exit code and as the number in the message. ENOSPC and EIO
// share one, so a full disk and a failing one look alike in these reports.
int WriteErrorNumber(int err) {
  switch (err) {
    case EROFS: return plat::kErrWriteProtected;
    case EPERM: return plat::kErrAccessDenied;
    default: return plat::kErrDiskWrite;  // a full or failing disk
  }
}

// The copy command groups the errors differently: a full disk has its own message here, while a
// forbidden write is reported like a protected disk.
std::string CopyMessage(int err) {
  if (err == ENOSPC) return "Insufficient disk space";
  if (err == EROFS || err == EPERM) return "Write protect error writing drive A";
  return "Write fault error writing drive A";
}

int injectedTotal = 0;

// The clean run supplies both the number of operations and the new bytes against which the failing
// runs are judged. A row with 3 operations is run 12 more times, once for each operation and
// error.
TEST_F(FailingWrites, EveryOperationEndsWithItsReportAndKeepsWholeRecords) {
  const int errors[] = {ENOSPC, EIO, EROFS, EPERM};
  // It is used with regex_match, so the report must be the whole of stderr: one line, with nothing
  // before or after it.
  const std::regex runtimeReport(R"(Runtime error (\d+) at [^\n]+\.\n)");
  int paths = 0;
  for (const WritePath& p : Paths()) {
    SCOPED_TRACE(p.name);
    Fresh(p);
    const Files old = Snapshot(p);
    // Cleared after Fresh, so that the count starts from zero at the operation itself and the
    // numbers 1 to `operations` mean the same writes when the run is repeated.
    plat::faults::Clear();
    const Outcome clean = Run(p);
    const int operations = plat::faults::OperationsSeen();
    const Files now = Snapshot(p);
    // These three assertions end the test and do not just note a failure, because without a good
    // baseline the loops below would prove nothing.
    ASSERT_TRUE(clean.code == -1 || clean.code == 0) << clean.code << " " << clean.err;
    ASSERT_GT(operations, 0) << "the row writes nothing";
    ASSERT_NE(old, now) << "the row changes nothing";
    ++paths;
    for (int k = 1; k <= operations; ++k) {
      for (const int err : errors) {
        SCOPED_TRACE(testing::Message() << "operation " << k << " of " << operations << " fails with "
                                        << std::strerror(err));
        Fresh(p);
        // Armed after Fresh, which has to write the starting files on a working disk. The failure
        // stays from operation k onwards, so an attempt to recover by writing again fails as well.
        plat::faults::FailOperation(k, err);
        const Outcome o = Run(p);
        // Lifted before the files are examined and before the next Fresh, which would otherwise
        // meet the same failing disk.
        plat::faults::Clear();
        ++injectedTotal;
        const int number = WriteErrorNumber(err);
        switch (p.report) {
          case Report::kRuntimeError: {
            std::smatch m;
            EXPECT_TRUE(std::regex_match(o.err, m, runtimeReport)) << "report: \"" << o.err << "\"";
            EXPECT_EQ(o.code, number);
            // A report that did not match leaves no groups. Without this guard std::stoi would get
            // an empty string and throw, hiding the clearer failure noted above.
            if (m.size() > 1) {
              EXPECT_EQ(std::stoi(m[1]), number);
            }
            break;
          }
          case Report::kToolMessage:
            EXPECT_EQ(o.code, 4);
            // The host's words for the error must stand at the end of the first line. Further
            // lines may follow, so a tool can add to its report without breaking the test.
            EXPECT_TRUE(std::regex_match(o.err, std::regex("dk(ical|vcard): cannot write [A-Za-z]+\\.[A-Za-z]+ in .+: " +
                                                            std::string(std::strerror(err)) + "\n(.*\n)*")))
                << o.err;
            break;
          case Report::kPasswdTool:
            EXPECT_EQ(o.code, 1);
            EXPECT_NE(o.err.find("cannot be written (DOS error " + std::to_string(number) + "); nothing changed"),
                      std::string::npos)
                << o.err;
            break;
          case Report::kCopyMessage:
            // The command may say other things too, so the message is looked for anywhere among
            // the lines.
            EXPECT_NE(std::find(said.begin(), said.end(), CopyMessage(err)), said.end());
            break;
        }
        const Files got = Snapshot(p);
        // The three snapshots are built from the same list of names, so at() finds each name even
        // when the file itself is missing.
        for (const auto& [name, size] : p.checked) EXPECT_TRUE(WholeRecords(got.at(name), old.at(name), now.at(name), size)) << name;
        // No temporary is left behind.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
          EXPECT_NE(e.path().filename().string().rfind(".dk", 0), 0u) << e.path();
      }
    }
  }
  std::printf("failing writes: %d write paths, %d injected failures\n", paths, injectedTotal);
}

}  // namespace

namespace {

using InstallerCopies = dktest::Installer;

// The installer's copies: a copy that fails says so on the installer's own
// screen and leaves the target's earlier file as it was, never a torn one.
TEST_F(InstallerCopies, EveryFailingCopySaysSoAndLeavesTheOldFile) {
  // A clean run first counts the writes, as in the test above. The target already holds an older
  // DKWARD.EXE, the one file for which old contents are a valid result after a failure.
  WriteAllPackageFiles();
  fs::create_directory(Target());
  std::ofstream(Target() / "DKWARD.EXE") << "the old program";
  Answer("c", "", "y");
  plat::faults::Clear();
  EXPECT_EQ(Run(), -1);
  const int copies = plat::faults::OperationsSeen();
  ASSERT_GT(copies, 0);
  for (int k = 1; k <= copies; ++k) {
    for (const int err : {ENOSPC, EIO, EROFS, EPERM}) {
      SCOPED_TRACE(testing::Message() << "copy write " << k << " fails with " << std::strerror(err));
      // Each combination is set up and torn down by hand, so that files copied by an earlier
      // attempt are gone and the old program is in place again.
      SetUp();
      fs::create_directory(Target());
      std::ofstream(Target() / "DKWARD.EXE") << "the old program";
      WriteAllPackageFiles();
      Answer("c", "", "y", "");
      // Set after SetUp, so that the reset does not undo it. The run then ends with kScriptDry
      // while the failure is still on the screen, where ShowsText can find it.
      plat::headless::SetDryLimit(0);  // stop at the report's wait
      // The last argument turns off the lasting failure that the first test relies on, so the disk
      // works again after write k.
      plat::faults::FailOperation(k, err, false);
      EXPECT_EQ(Run(), plat::headless::kScriptDry);
      plat::faults::Clear();
      EXPECT_TRUE(dktest::ShowsText(70, 218, "COPY FAILED  -", 0));
      for (const char* name : install::kPackageFiles) {
        const fs::path p = Target() / name;
        // A file that was not reached, or whose copy failed with no earlier version there, may be
        // missing. One that exists must be complete.
        if (!fs::exists(p)) continue;
        const std::string got = dktest::ReadHost(p);
        EXPECT_TRUE(got == dktest::PackageBytes(name) || (std::string(name) == "DKWARD.EXE" && got == "the old program"))
            << name;
      }
      // A name that starts with a dot would be a temporary file left in the target.
      for (const auto& e : fs::directory_iterator(Target()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
      TearDown();
    }
  }
  std::printf("installer copies: %d writes, %d injected failures\n", copies, copies * 4);
}

}  // namespace

namespace {

TEST_F(InstallerCopies, AFifoInThePackageIsReportedNotWaitedFor) {
  // Opening a FIFO for reading waits until a writer appears, and none does here. The alarm's
  // signal ends the process after 30 seconds, so a hang shows as a failure; alarm(0) below cancels
  // it once the installer is back.
  alarm(30);  // a blocking open would end the run here
  WriteAllPackageFiles();
  // The ordinary file has to go first, since mkfifo fails when the name is taken.
  fs::remove("DKWARD.EXE");
  ASSERT_EQ(mkfifo("DKWARD.EXE", 0644), 0);
  Answer("c", "", "y", "");
  plat::headless::SetDryLimit(0);
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  alarm(0);
  EXPECT_TRUE(dktest::ShowsText(70, 218, "COPY FAILED  -", 0));
  EXPECT_FALSE(fs::exists(Target() / "DKWARD.EXE"));
}

}  // namespace
