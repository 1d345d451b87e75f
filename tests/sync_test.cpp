// The two-way sync with item directories: the data files' bytes and the
// directory's files after each run.
#include <dirent.h>
#include <libical/ical.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "envguard.h"
#include "exchange_fixtures.h"
#include "harness.h"
#include "platform/host/datalock.h"
#include "platform/headless/headless.h"
#include "platform/host/settings.h"
#include "records/phonerec.h"
#include "shell/startup.h"
#include "sync/cli.h"
#include "sync/kinds.h"

namespace dktest {
// Declared by hand in the namespace it is defined in, so a change to its parameters there shows up
// at link time and not when this file is compiled.
bool ShowsText(int x, int y, const std::string& text, int ink);  // planner_fixture.h
}

namespace {

using dktest::CardBytes;
using dktest::DailyBytes;
using dktest::NoteBytes;
using dktest::Repeat;

constexpr const char* kCfg = "1\r\n1\r\n\r\n\r\n0\r\n\r\n1\r\n1\r\n0\r\n7\r\n0\r\n3\r\n3\r\n0\r\n0\r\n1\r\n6\r\n0\r\n2\r\n";

// The body goes in as it is, so it must be made of whole lines that end in CR LF; otherwise
// END:VCALENDAR would run on from its last line.
std::string Ics(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// The length of start picks the kind of event: the 8 characters of "20260310" give an all-day
// DTSTART;VALUE=DATE, while "20260311T090000" gives a DTSTART with a time of day and no zone.
// Whatever is passed as more must be complete lines ending in CR LF, as it stands directly before
// END:VEVENT.
std::string Event(const std::string& uid, const std::string& start, const std::string& summary,
                  const std::string& more = "") {
  return Ics("BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" +
             (start.size() == 8 ? ";VALUE=DATE:" : ":") + start + "\r\nSUMMARY:" + summary + "\r\n" + more +
             "END:VEVENT\r\n");
}

// The rows of note record n of a file (49 columns from cell 1), trailing blanks cut.
std::vector<std::string> NoteRows(const std::string& file, std::size_t n, int width = 49) {
  // Body cell 0 lies at byte 81 of a record and the text starts at cell 1, so row r begins at byte
  // 82 + width * r. With 49 columns, row 1 is at 131. Reminders are laid out 54 columns wide and
  // need that width passed in.
  std::vector<std::string> rows;
  const std::string body = file.substr(n * notes::kNoteRecordSize + 81 + 1);
  for (int r = 0; r < 16; ++r) {
    std::string row = body.substr(static_cast<std::size_t>(width * r), static_cast<std::size_t>(width));
    // NUL cells become blanks before the trim, so a row filled up with zeros and one filled up
    // with spaces compare equal.
    for (char& c : row)
      if (c == '\0') c = ' ';
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased. Such rows stay in the list as empty strings when text follows them; only those at
    // the end are dropped.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The heading is stored as a length byte followed by its text. The cast keeps a length above 127
// from turning negative where char is signed.
std::string Heading(const std::string& file, std::size_t n) {
  const std::size_t at = n * notes::kNoteRecordSize;
  return file.substr(at + 1, static_cast<unsigned char>(file[at]));
}

// Reads the first property of this kind in the first VEVENT, and gives an empty string when there
// is no event or no such property. A test that expects text therefore also proves that the
// property exists.
std::string Prop(const std::string& ics, icalproperty_kind kind) {
  icalcomponent* root = icalparser_parse_string(ics.c_str());
  icalcomponent* ev = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
  std::string out;
  if (icalproperty* p = ev != nullptr ? icalcomponent_get_first_property(ev, kind) : nullptr) {
    if (kind == ICAL_DTSTART_PROPERTY) {
      out = icaltime_as_ical_string(icalproperty_get_dtstart(p));
    } else if (kind == ICAL_DESCRIPTION_PROPERTY) {
      // This getter gives the text with its escapes undone, so line breaks are real newlines and
      // can be compared with joined note rows. The general getter below would return them as a
      // backslash and an n.
      out = icalproperty_get_description(p);
    } else {
      out = icalproperty_get_value_as_string(p);
    }
  }
  // The library's strings may point into the parsed tree, so the tree is freed only after the
  // value was copied into out.
  icalcomponent_free(root);
  return out;
}

class SyncTest : public dktest::AppTest {
 protected:
  // Starts with free places of each sort: two empty notes, a planner day headed XXX that holds no
  // date, fifteen empty reminders and one empty phone card. The item directory is made empty
  // inside the data directory.
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("DKWARD.cfg", kCfg);
    dir.Write("HAPPOINT.DAT", Repeat(NoteBytes(""), 2));
    dir.Write("HDAILY.DAT", DailyBytes("XXX"));
    dir.Write("HREMIND.DAT", Repeat(NoteBytes(""), 15));
    dir.Write("HBPHONE.dat", CardBytes({}));
    items = dir.path() + "/items";
    mkdir(items.c_str(), 0755);
  }

  // The kind is made anew for each run, so it carries nothing over from the run before. What a
  // second run knows of the first has to come from the data files, the directory and the state
  // file.
  itemsync::Report Sync(bool cards = false) {
    auto kind = cards ? itemsync::MakeCardKind() : itemsync::MakeCalendarKind();
    return itemsync::SyncKind(*kind, items);
  }
  void Put(const std::string& name, const std::string& text) const { dir.Write("items/" + name, text); }
  std::string Get(const std::string& name) const { return dir.Read("items/" + name); }
  bool Has(const std::string& name) const { return dir.Exists("items/" + name); }
  void Remove(const std::string& name) const { unlink((items + "/" + name).c_str()); }
  // The set puts the names in order, so two listings compare equal whatever order readdir gives.
  // Names with a leading dot, "." and ".." among them, are left out.
  std::set<std::string> Names() const {
    std::set<std::string> out;
    DIR* d = opendir(items.c_str());
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') out.insert(e->d_name);
    closedir(d);
    return out;
  }
  // Every file's inode and modification time, and the state's.
  std::string Stamps() const {
    std::string out;
    for (const std::string& n : Names()) out += Stamp(items + "/" + n);
    return out + Stamp(dir.path() + "/" + itemsync::kCalendarState) + Stamp(dir.path() + "/" + itemsync::kCardState);
  }
  // Catches a rewrite even when the bytes stay the same: a file replaced by a new one changes the
  // inode, one written in place changes the time. For a file that is not there stat leaves the
  // zeros, giving "0:0.0;", so a state file that newly appears shows as well.
  static std::string Stamp(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ";";
  }
  // A day note of 3/7/26 in record 0, planner rows of 3/7/26, reminder 1.
  void OrganizerData() const {
    dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch with Ann", "at noon"}) + NoteBytes(""));
    dir.Write("HDAILY.DAT", DailyBytes("3/7/26", {"", "", "Gym"}));
    // One used reminder and fourteen empty ones keep the file at the fifteen records made in
    // SetUp.
    dir.Write("HREMIND.DAT", NoteBytes("5/1 - May day", {"flowers"}, 54) + Repeat(NoteBytes(""), 14));
  }

  std::string items;
};

TEST_F(SyncTest, TheFirstSyncSendsEachKindAndASecondRunWritesNothing) {
  OrganizerData();
  const itemsync::Report first = Sync();
  // One each for the note, the planner row and the reminder; the empty records send nothing.
  EXPECT_EQ(first.toDir, 3);
  EXPECT_TRUE(first.problems.empty());
  const std::string note = Get("happoint-0-20260307@deskward.ics");
  EXPECT_EQ(Prop(note, ICAL_DTSTART_PROPERTY), "20260307");
  EXPECT_EQ(Prop(note, ICAL_SUMMARY_PROPERTY), "Lunch with Ann");
  // The name is built from the record, the date and the row. Row 2 of the planner is the 8:00 row,
  // hence the start at 080000 below.
  const std::string row = Get("hdaily-0-20260307-2@deskward.ics");
  EXPECT_EQ(Prop(row, ICAL_DTSTART_PROPERTY), "20260307T080000");
  EXPECT_EQ(Prop(row, ICAL_SUMMARY_PROPERTY), "Gym");
  // A reminder's heading has a month and a day but no year, so its name holds only 0501 and its
  // event repeats yearly. The "5/1 - " is taken off to make the summary.
  const std::string reminder = Get("hremind-0-0501@deskward.ics");
  EXPECT_EQ(Prop(reminder, ICAL_RRULE_PROPERTY), "FREQ=YEARLY");
  EXPECT_EQ(Prop(reminder, ICAL_SUMMARY_PROPERTY), "May day");
  EXPECT_EQ(Prop(reminder, ICAL_DESCRIPTION_PROPERTY), "flowers");

  // Taken after the first run, so that the second run is caught if it writes a file again with
  // equal contents.
  const std::string stamps = Stamps();
  const std::string data = dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT");
  const itemsync::Report second = Sync();
  EXPECT_TRUE(second.changes.empty() && second.conflicts.empty() && second.notHeld.empty());
  EXPECT_EQ(Stamps(), stamps);
  EXPECT_EQ(dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT"), data);
}

TEST_F(SyncTest, DirectoryEventsGoToTheirPlacesAndWhatCannotBeHeldStaysToldOnce) {
  // Record 0 is taken, which blocks the later event of 3/9/26 and leaves record 1 for the dentist.
  // The call then needs a third record, so the file has to grow.
  dir.Write("HAPPOINT.DAT", NoteBytes("3/9/26", {"taken"}) + NoteBytes(""));
  Put("a.ics", Event("a", "20260310", "Dentist", "DESCRIPTION:bring the card\r\n"));
  Put("b.ics", Event("b", "20260311T090000", "Meeting"));
  Put("c.ics", Event("c", "20260311T093000", "Call"));
  // A yearly all-day event becomes a reminder, and its year 1990 is lost: the heading is only "7/4
  // - Fireworks".
  Put("d.ics", Event("d", "19900704", "Fireworks", "RRULE:FREQ=YEARLY\r\n"));
  const std::vector<std::string> leftAlone = {
      Ics("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"),
      Ics("BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Diary\r\nEND:VJOURNAL\r\n"),
      Event("w", "20260312T100000", "Weekly", "RRULE:FREQ=WEEKLY\r\n"),
      Event("x", "20260309", "On a day whose note is taken"),
      Event("y", "21000101", "Far ahead")};
  // The files are named z0 to z4 in the order of the list, and the messages in notHeld are checked
  // by the same index.
  for (std::size_t i = 0; i < leftAlone.size(); ++i) Put("z" + std::to_string(i) + ".ics", leftAlone[i]);
  const itemsync::Report r = Sync();
  // Only a to d were taken in; the five z files are counted in notHeld instead.
  EXPECT_EQ(r.fromDir, 4);
  const std::string notes = dir.Read("HAPPOINT.DAT");
  EXPECT_EQ(Heading(notes, 1), "3/10/26");
  EXPECT_EQ(NoteRows(notes, 1), (std::vector<std::string>{"Dentist", "bring the card"}));
  EXPECT_EQ(Heading(notes, 2), "3/11/26");  // 9:30 is no planner row's hour
  EXPECT_EQ(NoteRows(notes, 2), (std::vector<std::string>{"09:30 Call"}));
  // The planner day headed XXX was free and is taken over, not followed by a second record. 9:00
  // is row 3, one below the 8:00 row.
  EXPECT_EQ(dir.Read("HDAILY.DAT"), DailyBytes("3/11/26", {"", "", "", "Meeting"}));
  EXPECT_EQ(Heading(dir.Read("HREMIND.DAT"), 0), "7/4 - Fireworks");
  ASSERT_EQ(r.notHeld.size(), leftAlone.size());
  EXPECT_NE(r.notHeld[0].find("a to-do"), std::string::npos);
  EXPECT_NE(r.notHeld[1].find("a journal entry"), std::string::npos);
  EXPECT_NE(r.notHeld[3].find("the note of 3/9/26 already holds another item"), std::string::npos);
  for (std::size_t i = 0; i < leftAlone.size(); ++i) EXPECT_EQ(Get("z" + std::to_string(i) + ".ics"), leftAlone[i]);
  EXPECT_TRUE(Sync().notHeld.empty());  // told once
  for (std::size_t i = 0; i < leftAlone.size(); ++i) EXPECT_TRUE(Has("z" + std::to_string(i) + ".ics"));
}

// After a first sync of one note each way, one side (or both) acts.
struct Step {
  const char* name;
  // Runs between two syncs, so the second sync sees exactly this change against the state the
  // first one stored.
  std::function<void()> act;
  std::vector<std::string> ourNote;    // the rows of 3/7/26 after the sync ({} : none)
  std::vector<std::string> theirNote;  // the rows of 3/10/26
  bool ourFile, theirFile;             // the files after the sync
};

TEST_F(SyncTest, ChangesAndDeletionsOnEitherSide) {
  const std::string ours = "happoint-0-20260307@deskward.ics";
  // Only record 0 is replaced. The bytes from 1582 on are kept because they hold the note that
  // came in from a.ics, and losing it would count as a second change.
  const auto editOurs = [this] {
    dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch moved"}) + dir.Read("HAPPOINT.DAT").substr(1582));
  };
  // A note is deleted by emptying its record, not by taking the record out, so the records after
  // it keep their numbers.
  const auto dropOurs = [this] { dir.Write("HAPPOINT.DAT", NoteBytes("") + dir.Read("HAPPOINT.DAT").substr(1582)); };
  const auto editTheirs = [this] { Put("a.ics", Event("a", "20260310", "Dentist at ten")); };
  const auto editOursThere = [this, ours] {
    std::string f = Get(ours);
    // 13 is the length of "SUMMARY:Lunch", so exactly the old text is replaced and the rest of the
    // line stays.
    f.replace(f.find("SUMMARY:Lunch"), 13, "SUMMARY:Brunch");
    Put(ours, f);
  };
  // The last two cases set the rule for a deletion that meets a change: the change wins. The
  // deleted note or file comes back with the changed text, and this is not reported as a conflict.
  const std::vector<Step> steps = {
      {"changed here", editOurs, {"Lunch moved"}, {"Dentist"}, true, true},
      {"changed there", editTheirs, {"Lunch"}, {"Dentist at ten"}, true, true},
      {"ours changed there", editOursThere, {"Brunch"}, {"Dentist"}, true, true},
      {"deleted here", dropOurs, {}, {"Dentist"}, false, true},
      {"deleted there", [this] { Remove("a.ics"); }, {"Lunch"}, {}, true, false},
      {"deleted here, changed there", [&] { dropOurs(); editOursThere(); }, {"Brunch"}, {"Dentist"},
       true, true},
      {"deleted there, changed here", [&] { editOurs(); Remove(ours); }, {"Lunch moved"},
       {"Dentist"}, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Each case from the same start: one note here, one event there, synced.
    for (const std::string& n : Names()) Remove(n);
    // The state must go together with the files. Left in place, it would hold the last case's
    // items, and a directory that lost every known file makes the sync fail.
    unlink(itemsync::kCalendarState);
    dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch"}) + NoteBytes(""));
    Put("a.ics", Event("a", "20260310", "Dentist"));
    // Only our note counts here; the event of a.ics travels the other way and is counted in
    // fromDir.
    ASSERT_EQ(Sync().toDir, 1);
    s.act();
    const itemsync::Report r = Sync();
    EXPECT_TRUE(r.conflicts.empty() && r.problems.empty()) << (r.problems.empty() ? "" : r.problems[0]) << (r.conflicts.empty() ? "" : r.conflicts[0]) << (r.changes.empty() ? "" : r.changes[0]) << r.changes.size();
    std::vector<std::string> ourRows, theirRows;
    // The string has the same name as the namespace, yet notes::kNoteRecordSize still works below,
    // since a name before :: is looked up only among namespaces, types and templates.
    const std::string notes = dir.Read("HAPPOINT.DAT");
    // Searches by heading because the place of a note is not what is tested. When no heading
    // matches, the rows stay empty, which is what {} in a step expects.
    for (std::size_t n = 0; n * notes::kNoteRecordSize < notes.size(); ++n) {
      if (Heading(notes, n) == "3/7/26") ourRows = NoteRows(notes, n);
      if (Heading(notes, n) == "3/10/26") theirRows = NoteRows(notes, n);
    }
    EXPECT_EQ(ourRows, s.ourNote);
    EXPECT_EQ(theirRows, s.theirNote);
    EXPECT_EQ(Has(ours), s.ourFile);
    EXPECT_EQ(Has("a.ics"), s.theirFile);
    // After "deleted here" there is neither a file to read nor a first row, so ourNote[0] must not
    // be touched then.
    if (s.ourFile && !s.ourNote.empty()) {
      EXPECT_EQ(Prop(Get(ours), ICAL_SUMMARY_PROPERTY), s.ourNote[0]);
    }
    // A third run finds nothing to do, which shows that the second left both sides and the state
    // in agreement.
    EXPECT_TRUE(Sync().changes.empty());
  }
}

TEST_F(SyncTest, ChangedOnBothSidesKeepsBothTexts) {
  OrganizerData();
  ASSERT_EQ(Sync().toDir, 3);
  // The note and the planner row change here and there.
  dir.Write("HAPPOINT.DAT", NoteBytes("3/7/26", {"Lunch with Ann", "at one"}) + NoteBytes(""));
  dir.Write("HDAILY.DAT", DailyBytes("3/7/26", {"", "", "Gym at 8"}));
  const std::string note = "happoint-0-20260307@deskward.ics";
  const std::string row = "hdaily-0-20260307-2@deskward.ics";
  for (const std::string& name : {note, row}) {
    std::string f = Get(name);
    // The text goes in just before the line end of the summary, so "SUMMARY:Gym" becomes
    // "SUMMARY:Gym (moved)". The description is left as it was, and the merged note below depends
    // on that.
    const std::size_t at = f.find("SUMMARY:");
    f.insert(f.find("\r\n", at), " (moved)");
    Put(name, f);
  }
  const itemsync::Report r = Sync();
  ASSERT_EQ(r.conflicts.size(), 2u);
  EXPECT_NE(r.conflicts[0].find("the note of 3/7/26"), std::string::npos);
  EXPECT_NE(r.conflicts[1].find("the 8:00 row of the planner of 3/7/26"), std::string::npos);
  // The note keeps its text and takes the other's below a mark; the file says the same.
  // (Only the other side's summary changed, so its text is that and its description.)
  const std::vector<std::string> merged = {"Lunch with Ann", "at one", "-- from the other side --",
                                           "Lunch with Ann (moved)", "Lunch with Ann", "at noon"};
  EXPECT_EQ(NoteRows(dir.Read("HAPPOINT.DAT"), 0), merged);
  // Puts a newline between the rows but none before the first. The description holds the whole
  // note, first row included, although that row is the summary too.
  std::string joined;
  for (const std::string& m : merged) joined += (joined.empty() ? "" : "\n") + m;
  EXPECT_EQ(Prop(Get(note), ICAL_DESCRIPTION_PROPERTY), joined);
  // A row has no room for two: the other version stays as an event of its own.
  EXPECT_EQ(Prop(Get(row), ICAL_SUMMARY_PROPERTY), "Gym at 8");
  // The copy gets "-other" in its UID as well as in its file name, since two events with one UID
  // would count as the same item.
  const std::string copy = "hdaily-0-20260307-2@deskward-other.ics";
  ASSERT_TRUE(Has(copy));
  EXPECT_EQ(Prop(Get(copy), ICAL_SUMMARY_PROPERTY), "Gym (moved)");
  EXPECT_EQ(Prop(Get(copy), ICAL_UID_PROPERTY), "hdaily-0-20260307-2@deskward-other");
  EXPECT_EQ(dir.Read("HDAILY.DAT"), DailyBytes("3/7/26", {"", "", "Gym at 8"}));
}

TEST_F(SyncTest, CardsBothWaysKeepWhatThePhoneBookHasNoFieldFor) {
  Put("ann.vcf",
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann-1\r\nFN:Ann Smith\r\nN:Smith;Ann;;;\r\nORG:Acme\r\n"
      "TEL;TYPE=WORK,VOICE:555-1\r\nTEL;TYPE=CELL:555-2\r\nEMAIL:ann@example.org\r\nEND:VCARD\r\n");
  // The empty card 0 is the place for Ann, while the bakery in card 1 goes out under its record
  // number, as hbphone-1.
  dir.Write("HBPHONE.dat", CardBytes({}) + CardBytes({"Bakery", "Hans", "", "555-9"}));
  itemsync::Report r = Sync(true);
  EXPECT_EQ(r.fromDir, 1);
  EXPECT_EQ(r.toDir, 1);
  std::string book = dir.Read("HBPHONE.dat");
  // The phones and addresses without a field of their own go into the note lines.
  EXPECT_EQ(book.substr(0, phonebook::kPhoneRecordSize),
            CardBytes({"Acme", "Ann Smith", "", "555-1", "", "", "", "", "", "Cell: 555-2", "Email: ann@example.org"}));
  EXPECT_NE(Get("hbphone-1@deskward.vcf").find("FN:Hans\r\n"), std::string::npos);
  // Changed in the phone book: the file takes the new fields and keeps the rest.
  const std::vector<std::string> jones = {"Acme", "Ann Jones", "", "555-1", "", "", "", "", "", "Cell: 555-2",
                                          "Email: ann@example.org"};
  // The book text read after the first sync supplies the bakery's card here and in the later
  // writes, so only Ann's card differs from run to run.
  dir.Write("HBPHONE.dat", CardBytes(jones) + book.substr(phonebook::kPhoneRecordSize));
  r = Sync(true);
  EXPECT_EQ(r.toDir, 1);
  const std::string ann = Get("ann.vcf");
  for (const char* kept : {"UID:ann-1\r\n", "FN:Ann Jones\r\n", "TEL;TYPE=CELL:555-2\r\n", "EMAIL:ann@example.org\r\n"})
    EXPECT_NE(ann.find(kept), std::string::npos) << kept;
  // Only the full name was edited in the phone book, so the old structured name may not stay
  // behind and contradict it.
  EXPECT_EQ(ann.find("N:Smith"), std::string::npos);
  EXPECT_EQ(ann.find("555-1\r\nTEL;TYPE=WORK"), std::string::npos);  // the work phone once
  EXPECT_EQ(ann.find("Email: ann"), std::string::npos);  // the property, not a note line as well
  // A note line taken out here takes its property out of the file.
  std::vector<std::string> noCell = jones;
  // Index 9 is the first note line, the one holding "Cell: 555-2".
  noCell[9] = "";
  dir.Write("HBPHONE.dat", CardBytes(noCell) + book.substr(phonebook::kPhoneRecordSize));
  ASSERT_EQ(Sync(true).toDir, 1);
  EXPECT_EQ(Get("ann.vcf").find("555-2"), std::string::npos);
  EXPECT_NE(Get("ann.vcf").find("EMAIL:ann@example.org\r\n"), std::string::npos);
  // Puts the cell phone back on both sides, so the conflict below starts from a card and a file
  // that agree.
  dir.Write("HBPHONE.dat", CardBytes(jones) + book.substr(phonebook::kPhoneRecordSize));
  ASSERT_EQ(Sync(true).toDir, 1);
  // Changed on both sides: the other side's fields go into the note lines.
  std::vector<std::string> here = jones;
  here[3] = "555-7";
  dir.Write("HBPHONE.dat", CardBytes(here) + book.substr(phonebook::kPhoneRecordSize));
  std::string there = Get("ann.vcf");
  // A replace of length 0 is an insertion: the title goes in before the work phone's line. The
  // search is case-sensitive and looks for a lower-case "work", unlike the WORK in the file first
  // put there.
  there.replace(there.find("TITLE") != std::string::npos ? there.find("TITLE") : there.find("TEL;TYPE=work"), 0,
                "TITLE:Boss\r\n");
  Put("ann.vcf", there);
  r = Sync(true);
  ASSERT_EQ(r.conflicts.size(), 1u);
  EXPECT_NE(r.conflicts[0].find("Acme, Ann Jones"), std::string::npos);
  // Our 555-7 keeps the phone field, and the other side's title and phone go to the next free note
  // lines. The title does so even though our title is empty. Values equal on both sides, such as
  // the name, are not repeated.
  EXPECT_EQ(dir.Read("HBPHONE.dat").substr(0, phonebook::kPhoneRecordSize),
            CardBytes({"Acme", "Ann Jones", "", "555-7", "", "", "", "", "", "Cell: 555-2", "Email: ann@example.org",
                       "other side: Boss", "other side: 555-1"}));
  EXPECT_TRUE(Sync(true).changes.empty());
}

TEST_F(SyncTest, TheStateBelongsToOneDirectoryAndIsTextOfItsOwnForm) {
  OrganizerData();
  Sync();
  const std::string state = dir.Read(itemsync::kCalendarState);
  // The inner find gives the end of the first line and the outer one the end of the second, so the
  // substring is the first two lines with their newlines.
  EXPECT_EQ(state.substr(0, state.find('\n', state.find('\n') + 1) + 1),
            "deskward sync state 1\ndir " + items + "\n");
  EXPECT_NE(state.find("\nhremind-0-0501@deskward.ics\t\tR|0\t"), std::string::npos);  // the UID is the name
  const std::string other = dir.path() + "/other";
  mkdir(other.c_str(), 0755);
  // The state names the directory it was made for. Used with another, empty one, it would make
  // every item look deleted there, so the run has to fail.
  const itemsync::Report moved = itemsync::SyncKind(*itemsync::MakeCalendarKind(), other);
  EXPECT_TRUE(moved.failed);
  ASSERT_EQ(moved.problems.size(), 1u);
  EXPECT_NE(moved.problems[0].find("delete it to start over"), std::string::npos);
  dir.Write(itemsync::kCalendarState, "something else\n");
  EXPECT_TRUE(Sync().failed);
  // Deleted, the state starts over: the files of before are taken back, nothing doubles.
  unlink(itemsync::kCalendarState);
  const std::set<std::string> before = Names();
  const itemsync::Report again = Sync();
  EXPECT_TRUE(again.changes.empty() && again.conflicts.empty());
  EXPECT_EQ(Names(), before);
  // Data files that cannot be read are not taken as every item deleted.
  const std::string names = Stamps();
  // Kept to put the file back afterwards, so that the next check fails for the emptied directory
  // and not for the missing data file.
  const std::string notes = dir.Read("HAPPOINT.DAT");
  unlink("HAPPOINT.DAT");
  EXPECT_TRUE(Sync().failed);
  EXPECT_EQ(Stamps(), names);
  dir.Write("HAPPOINT.DAT", notes);
  // A directory that lost every file is not taken as every item deleted.
  const std::string data = dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT");
  // Unlike the single deletions tested earlier, this leaves no file at all, and the sync must fail
  // instead of emptying the organizer.
  for (const std::string& n : Names()) Remove(n);
  const itemsync::Report emptied = Sync();
  EXPECT_TRUE(emptied.failed);
  EXPECT_EQ(dir.Read("HAPPOINT.DAT") + dir.Read("HDAILY.DAT") + dir.Read("HREMIND.DAT"), data);
}

TEST_F(SyncTest, CommandLineRefusesWhileTheOrganizerIsOpenAndWaitsWithWait) {
  OrganizerData();
  // The child sends a byte through this pipe once it has tried to take the lock, and the parent
  // blocks on the read, so the command cannot start too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    prctl(PR_SET_NAME, "dkward");  // the organizer as the sync sees it
    plat::TakeWritersLock(plat::LockWait::kRefuse);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(1);
    // The command without --wait must be refused within these 700 ms, and the one with --wait must
    // outlast what is left of them. The child then leaves through _exit, which skips the exit
    // handlers and buffered output it inherited from the test.
    usleep(700 * 1000);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // env -u keeps a DKWARD_LOCK set in the test process from reaching the command.
  const std::string cmd = std::string(DK_BUILD_DIR) + "/dkical sync " + items + " 2>" + dir.path() + "/err.txt";
  const int refused = std::system(("env -u DKWARD_LOCK " + cmd + " >/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(refused), 3);
  EXPECT_EQ(dir.Read("err.txt"), "dkical: the organizer is open on " + dir.path() + "; close it, or use --wait\n");
  EXPECT_TRUE(Names().empty());
  // The shell takes redirections out wherever they stand, so --wait still arrives as an argument
  // after them.
  const int waited = std::system(("env -u DKWARD_LOCK " + cmd + " --wait >/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(waited), 0);
  EXPECT_EQ(Names().size(), 3u);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // Usage and a directory that is not there.
  char* usage[] = {const_cast<char*>("dkical"), const_cast<char*>("sync"), nullptr};
  // The results differ by cause: 2 for a missing argument, 1 for a sync that failed, and 3 above
  // for an organizer that is open.
  EXPECT_EQ(itemsync::SyncMain(itemsync::Which::kCalendar, 2, usage, stdout, stderr), 2);
  char* missing[] = {const_cast<char*>("dkical"), const_cast<char*>("sync"), const_cast<char*>("/nonexistent/x"),
                     nullptr};
  EXPECT_EQ(itemsync::SyncMain(itemsync::Which::kCalendar, 3, missing, stdout, stderr), 1);
}

TEST_F(SyncTest, AroundTheWindowTheCommandAndTheSyncRunAtStartAndExit) {
  plat::headless::SetHostDate(2026, 3, 20);
  Put("a.ics", Event("a", "20260310", "From the phone"));
  dktest::EnvGuard env;
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
  env.Set("DKWARD_SYNC_CALENDAR", items);
  // Leaves one line in ran.txt per run, so the runs can be counted, and then fails on purpose.
  env.Set("DKWARD_SYNC_COMMAND", "echo ran >> ran.txt; exit 4");
  env.Set("DKWARD_SYNC_AT", "start, exit");
  // Changes to the environment count only once the settings are read again.
  plat::ReloadConfig();
  const auto bottomLine = [] { return dktest::ShowsText(250, 340, "SYNC: 1 IN", 0); };
  // The line of what changed shows on the first main screen.
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);  // started although the command failed
  EXPECT_TRUE(bottomLine());
  EXPECT_EQ(dir.Read("ran.txt"), "ran\nran\n");
  // The event is looked for in record 1, although record 0 was empty at set-up too. The write
  // below therefore keeps the first 1582 bytes and replaces what follows.
  EXPECT_EQ(NoteRows(dir.Read("HAPPOINT.DAT"), 1), (std::vector<std::string>{"From the phone"}));
  // Typed in the organizer, it is in the directory when the organizer ends.
  dir.Write("HAPPOINT.DAT", dir.Read("HAPPOINT.DAT").substr(0, 1582) + NoteBytes("3/10/26", {"From the phone", "ok"}));
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);
  EXPECT_EQ(Prop(Get("a.ics"), ICAL_DESCRIPTION_PROPERTY), "From the phone\nok");
  EXPECT_TRUE(dktest::ShowsText(250, 340, "SYNC: 1 OUT", 0));
  // Nothing changed: no line. Without sync.at nothing runs.
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);
  EXPECT_FALSE(dktest::ShowsText(250, 340, "SYNC:", 0));
  // nullopt takes the variable out of the environment instead of setting it to an empty text.
  env.Set("DKWARD_SYNC_AT", std::nullopt);
  plat::ReloadConfig();
  EXPECT_EQ(dktest::ExitCodeOf([] { shell::RunDkward(); }), -1);
  // Three sessions with a run at start and at exit make six lines; the fourth, without the
  // setting, adds none.
  EXPECT_EQ(dir.Read("ran.txt"), "ran\nran\nran\nran\nran\nran\n");
  plat::ReloadConfig();
}

}  // namespace
