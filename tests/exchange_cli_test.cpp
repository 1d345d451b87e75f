// dkical, dkvcard and dkward --today as a shell user meets them: what a file
// gives or why it gives nothing, repeating events, several calendars in one
// file, a new directory, large files and a standard output that fails.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/cli.h"
#include "exchange/ical_cli.h"
#include "exchange/today_run.h"
#include "exchange/vcard_cli.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/headless/headless.h"

namespace fs = std::filesystem;

namespace {

using dktest::NoteBytes;
using dktest::Repeat;
using Main = int (*)(int, char**, std::FILE*, std::FILE*);

struct Ran {
  int code;
  std::string out, err;
};

// The rewind is needed before reading what was just written. Reading by count keeps zero bytes,
// and the stream is closed here.
std::string Drain(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

// Runs a tool's main in this process. With no stream given, standard output goes to a temporary
// file and is returned; a stream that is given is not read back, and Call closes it, so the caller
// must not.
Ran Call(Main main, std::vector<std::string> args, std::FILE* out = nullptr) {
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which is a copy that lives until Call returns and
  // must not grow after this loop. The null at the end follows the C rule that argv[argc] is null.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::FILE* o = out != nullptr ? out : std::tmpfile();
  std::FILE* e = std::tmpfile();
  const int code = main(static_cast<int>(args.size()), argv.data(), o, e);
  Ran r{code, out != nullptr ? "" : Drain(o), Drain(e)};
  if (out != nullptr) std::fclose(out);
  return r;
}

std::string Ics(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// The start is put straight after DTSTART, so it brings its own colon and parameters:
// ";VALUE=DATE:20260307" for a day, ":20260302T090000" for a time. An empty summary leaves the
// SUMMARY line out, and extra lines in more must end in CRLF.
std::string Ev(const std::string& start, const std::string& summary, const std::string& more = "") {
  return "BEGIN:VEVENT\r\nUID:" + summary + "@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" + start + "\r\n" +
         (summary.empty() ? "" : "SUMMARY:" + summary + "\r\n") + more + "END:VEVENT\r\n";
}

class ExchangeCli : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fixed day keeps the results independent of the real date; the note the --today case relies
    // on is dated the same day.
    plat::headless::SetHostDate(2026, 3, 7);
    dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
    dir.Write("HDAILY.DAT", "");
    dir.Write("HREMIND.DAT", Repeat(NoteBytes(""), 15));
    dir.Write("HBPHONE.dat", "");
  }
};

TEST_F(ExchangeCli, AFileThatGivesNothingSaysWhyAndFails) {
  // The length is given because the bytes contain zeros, at the first of which a plain C string
  // would end.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  struct Case {
    Main main;
    const char* verb;
    std::string file;
    std::string err;
  } cases[] = {
      {exchange::VcardMain, "empty", "", "dkvcard: in.txt holds no vCard (no BEGIN:VCARD ... END:VCARD); nothing was imported\n"},
      {exchange::VcardMain, "PNG bytes", png,
       "dkvcard: in.txt holds no vCard (no BEGIN:VCARD ... END:VCARD); nothing was imported\n"},
      {exchange::VcardMain, "a calendar", Ics(Ev(";VALUE=DATE:20260307", "x")),
       "dkvcard: in.txt holds no vCard (no BEGIN:VCARD ... END:VCARD); nothing was imported\n"},
      {exchange::VcardMain, "a card without a name", "BEGIN:VCARD\r\nTEL:1\r\nEND:VCARD\r\n",
       "dkvcard: a card with no name (FN, N or ORG) was skipped\n"
       "dkvcard: none of the 1 card(s) of in.txt could be imported\n"},
      {exchange::IcalMain, "PNG bytes", png, "dkical: in.txt holds no iCalendar data (no BEGIN:VCALENDAR)\n"},
      {exchange::IcalMain, "to-dos and journal entries only",
       Ics("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Milk\r\nEND:VTODO\r\nBEGIN:VJOURNAL\r\nUID:j\r\nEND:VJOURNAL\r\n"),
       "dkical: in.txt holds only to-dos and journal entries (VTODO, VJOURNAL), and no events to import; nothing was "
       "imported\n"},
      {exchange::IcalMain, "an event without text", Ics(Ev(";VALUE=DATE:20260307", "")),
       "dkical: an event was skipped: the event of 2026-03-07 has no summary or description to keep\n"
       "dkical: in.txt holds no event that could be imported; nothing was imported\n"},
      {exchange::IcalMain, "month 13, 30 February, a time with an offset, no start",
       Ics(Ev(";VALUE=DATE:20261301", "A") + Ev(";VALUE=DATE:20260230", "B") + Ev(":20260310T143000+0100", "C") +
           "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:D\r\nEND:VEVENT\r\n" + Ev(":19790101T100000", "E")),
       "dkical: an event \"A\" was skipped: its start \"20261301\" has month 13\n"
       "dkical: an event \"B\" was skipped: its start date, 30 February 2026, does not exist\n"
       "dkical: an event \"C\" was skipped: its start time \"20260310T143000+0100\" is not of the form "
       "YYYYMMDDTHHMMSS, with Z for UTC or a TZID\n"
       "dkical: an event \"D\" was skipped: it has no start date (DTSTART)\n"
       "dkical: an event \"E\" was skipped: its date, 1979-01-01, is outside the years 1980-2099\n"
       "dkical: in.txt holds no event that could be imported; nothing was imported\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verb);
    dir.Write("in.txt", c.file);
    // Both data files are compared before and after, so an import that fails must leave each of
    // them unchanged.
    const std::string before = dir.Read("HAPPOINT.DAT") + dir.Read("HBPHONE.dat");
    // The program name passed is "x", yet the expected messages begin with dkvcard or dkical, so
    // the tools do not take it from the arguments.
    const Ran r = Call(c.main, {"x", "import", "in.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.Read("HAPPOINT.DAT") + dir.Read("HBPHONE.dat"), before);
  }
}

TEST_F(ExchangeCli, RepeatingEventsOnceOrOverARangeAndSeveralCalendarsInAFile) {
  // Weekly from 2 March 2026 gives the 2nd, 9th, 16th, 23rd and 30th. The 2nd and 16th are
  // excluded, so a single import lands on the 9th, and a range over March gives the 9th, 23rd and
  // 30th.
  const std::string weekly = Ev(";VALUE=DATE:20260302", "Yoga", "RRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:20260302,20260316\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string ics;
    std::string out, err;
  } cases[] = {
      {"the first date not excluded", {}, Ics(weekly), "added to 3/9/26: Yoga\n",
       "dkical: \"Yoga\" repeats; it was imported once, on 3/9/26 (--expand FROM..TO imports every date of a range)\n"},
      {"every date of a range", {"--expand", "2026-03-01..2026-03-31"}, Ics(weekly),
       "added to 3/9/26: Yoga\nadded to 3/23/26: Yoga\nadded to 3/30/26: Yoga\n", ""},
      {"a timed rule over a range into the planner rows", {"--expand", "2026-03-01..2026-03-04"},
       Ics(Ev(":20260302T090000", "Standup", "RRULE:FREQ=DAILY;COUNT=10\r\n")),
       "added to the planner of 3/2/26 at 09:00: Standup\nadded to the planner of 3/3/26 at 09:00: Standup\n"
       "added to the planner of 3/4/26 at 09:00: Standup\n",
       ""},
      {"the only date excluded", {}, Ics(Ev(";VALUE=DATE:20260302", "Gone", "EXDATE;VALUE=DATE:20260302\r\n") +
                                        Ev(";VALUE=DATE:20260303", "Kept")),
       "added to 3/3/26: Kept\n", "dkical: an event \"Gone\" was skipped: its only date, 2026-03-02, is excluded by its EXDATE\n"},
      {"a yearly rule with an end is no reminder", {},
       Ics(Ev(";VALUE=DATE:20260320", "Fair", "RRULE:FREQ=YEARLY;COUNT=3\r\n")), "added to 3/20/26: Fair\n",
       "dkical: \"Fair\" repeats; it was imported once, on 3/20/26 (--expand FROM..TO imports every date of a range)\n"},
      {"several calendars in one file, with a library warning hidden", {},
       Ics(Ev(";VALUE=DATE:20260401", "One")) + Ics(Ev(";VALUE=DATE:20260402", "Two", "NOT A LINE\r\n")),
       "added to 4/1/26: One\nadded to 4/2/26: Two\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The notes and planner are put back for each case, since an earlier import would otherwise
    // leave its events there.
    dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
    dir.Write("HDAILY.DAT", "");
    dir.Write("in.ics", c.ics);
    std::vector<std::string> args = {"dkical", "import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("in.ics");
    // The library's warnings go to the process's own standard error.
    testing::internal::CaptureStderr();
    const Ran r = Call(exchange::IcalMain, args);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A skipped event does not fail the run as long as another one is imported, as with Gone and
    // Kept.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // A range that ends before it begins is an error in the command line, code 2, apart from the 1
  // for a file that yields nothing.
  EXPECT_EQ(Call(exchange::IcalMain, {"dkical", "import", "--expand", "2026-03-31..2026-03-01", "in.ics"}).code, 2);
}

TEST_F(ExchangeCli, AnImportIntoANewDirectoryMakesItsDataFilesFirst) {
  dir.Write("in.ics", Ics(Ev(";VALUE=DATE:20260307", "Dentist")));
  dir.Write("in.vcf", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n");
  // The directory does not exist yet; the import has to create it and its data files before it can
  // store the event.
  const std::string fresh = dir.path() + "/fresh";
  const Ran cal = Call(exchange::IcalMain, {"dkical", "import", "--data-dir", fresh, "in.ics"});
  EXPECT_EQ(cal.code, 0) << cal.err;
  EXPECT_EQ(cal.out, "added to 3/7/26: Dentist\n");
  EXPECT_EQ(cal.err, "");
  // The check below and the next import use paths that depend on the working directory, so it is
  // set back whatever directory the first run left behind.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const char* f : {"Hnote.dat", "HFACTS.DAT", "DKWARD.cfg", "HBPHONE.dat", "HAPPOINT.dat", "HREMIND.DAT", "HDAILY.dat"})
    EXPECT_TRUE(fs::exists(fresh + "/" + f)) << f;
  const std::string other = dir.path() + "/other";
  const Ran book = Call(exchange::VcardMain, {"dkvcard", "import", "--data-dir", other, "in.vcf"});
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(book.code, 0) << book.err;
  EXPECT_EQ(book.out, "added Ann\n");
  EXPECT_TRUE(fs::exists(other + "/HBPHONE.dat"));
}

TEST_F(ExchangeCli, AFullStandardOutputFailsTheExportsAndTheSummary) {
  // /dev/full is a Linux device on which writing fails for lack of space, so systems without it
  // skip the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    Main main;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {exchange::IcalMain, {"dkical", "export"}, "dkical: cannot write to standard output: No space left on device\n"},
      {exchange::VcardMain, {"dkvcard", "export"}, "dkvcard: cannot write to standard output: No space left on device\n"},
      {exchange::TodayMain, {"dkward", "--today"}, "dkward: cannot write to standard output: No space left on device\n"},
  };
  dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch"}));
  // A phone record is 1196 bytes: a length byte, 3 for "Ann", the name and zeros. The byte stands
  // in a string of its own because the A would be read as another hex digit after \x03.
  dir.Write("HBPHONE.dat", std::string("\x03") + "Ann" + std::string(1196 - 4, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Ran r = Call(c.main, c.args, std::fopen("/dev/full", "w"));
    EXPECT_EQ(r.code, 4);
    // Just the end of the error text is compared, because other messages may come before the
    // failure.
    EXPECT_EQ(r.err.substr(r.err.size() - std::string(c.err).size()), c.err) << r.err;
  }
}

TEST_F(ExchangeCli, LargeFilesAreReadWholeOrRefusedWhole) {
  // Past the 64 MiB that used to be read, every byte arrives.
  const std::uintmax_t size = (std::uintmax_t{64} << 20) + 100;
  dir.Write("big.vcf", "");
  // Growing an empty file fills it with zeros without writing them out, so the test needs no large
  // data of its own.
  fs::resize_file(dir.path() + "/big.vcf", size);
  std::string text;
  EXPECT_TRUE(exchange::ReadInputFile("big.vcf", text, "dkvcard", stderr));
  EXPECT_EQ(text.size(), size);
  // Gives back the 64 MiB before the next part, as clear alone would keep the memory.
  text.clear();
  text.shrink_to_fit();
  fs::remove(dir.path() + "/big.vcf");
  // Over the limit, nothing is read and nothing imported.
  dir.Write("huge.ics", "");
  // One byte over 256 MiB is enough to be refused; the run fails with code 1 instead of importing
  // the part that would fit.
  fs::resize_file(dir.path() + "/huge.ics", (std::uintmax_t{256} << 20) + 1);
  const Ran huge = Call(exchange::IcalMain, {"dkical", "import", "huge.ics"});
  EXPECT_EQ(huge.code, 1);
  EXPECT_EQ(huge.err, "dkical: huge.ics is larger than 256 MiB, the most an import reads; nothing was imported\n");
}

}  // namespace
