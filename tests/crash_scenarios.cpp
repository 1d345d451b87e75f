#include "crash_scenarios.h"

#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "phonebook_fixture.h"
#include "planner_fixture.h"

namespace fs = std::filesystem;

namespace dktest::crash {

namespace {

// Key script lines.
std::string Keys(const std::string& text) { return "text " + text + "\n"; }
std::string Key(int ch, int scan) { return "key " + std::to_string(ch) + " " + std::to_string(scan) + "\n"; }
const std::string kEsc = Key(27, 1), kEnter = Key(13, 28), kDown = Key(0, 80), kAnyKey = Key(32, 57),
                  kRight = Key(0, 77), kLeft = Key(0, 75), kAltA = Key(0, 30);

// A note record: a heading and text from body cell 1 on.
std::string Note(const std::string& heading, const std::string& text) {
  std::string r(1582, '\0');
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  r.replace(82, text.size(), text);
  return r;
}

// The files the data-file creator makes in an empty directory.
Files Made() {
  const std::string dir = fs::temp_directory_path() / ("dkcrash-made-" + std::to_string(getpid()));
  Restore(dir, {});
  Launch run;
  run.program = "dkmake";
  run.dir = dir;
  Start(run);
  Files files = Snapshot(dir);
  fs::remove_all(dir);
  return files;
}

// DKWARD.cfg with any password hash in line 3 written as "<hash>": each
// run salts the hash afresh.
Files WithoutSalt(Files files) {
  for (auto& [name, bytes] : files) {
    if (name.size() != 10 || strncasecmp(name.c_str(), "dkward.cfg", 10) != 0) continue;
    const std::size_t second = bytes.find("\r\n", bytes.find("\r\n") + 2);
    const std::size_t third = second == std::string::npos ? second : bytes.find("\r\n", second + 2);
    if (third != std::string::npos && third > second + 2) bytes.replace(second + 2, third - second - 2, "<hash>");
  }
  return files;
}

std::vector<Scenario> Build() {
  const Files made = Made();
  // Text in every record file, so that a torn record shows.
  Files base = made;
  base["Hnote.dat"] = Note("", "Old note: water the plants on the balcony every other day.");
  base["HDAILY.dat"] = DailyBytes("3/8/94", {{2, "Yesterday's row"}}) +
                       DailyBytes("3/9/94", {{0, "Early call"}, {1, "Old row one"}, {5, "Lunch"}}) + DailyBytes("XXX");
  {
    std::string reminders = made.at("HREMIND.DAT");
    const std::string slot = Note("7/4 - Old picnic", "Old reminder text");
    reminders.replace(0, slot.size(), slot);
    base["HREMIND.DAT"] = reminders;
  }
  base["HBPHONE.dat"] = Card({{1, "Old Company"}, {2, "Old Contact"}, {4, "555-0000"}}) + Card({}) +
                        Card({{1, "Third Co"}, {2, "Kept"}});

  std::vector<Scenario> all;
  // Starting over an empty directory: the data-file creator makes every file.
  all.push_back({"creator", "dkmake", {}, "", "", "HREMIND.DAT", ""});
  // The note: typed over at the start of the text, saved by Esc.
  all.push_back({"note update", "dkward", base,
                 kAnyKey + Keys("nu") + Keys("New words pushed in ahead of the old note, ") +
                     Keys("long enough to wrap onto the next line of the panel.") + kEsc + kEsc + kEsc,
                 "", "Hnote.dat", "New words pushed in"});
  all.push_back({"note delete", "dkward", base, kAnyKey + Keys("nd") + Keys("y") + kEsc + kEsc, "", "Hnote.dat", ""});
  // Today's planner: one row typed and stored.
  all.push_back({"planner row", "dkward", base,
                 kAnyKey + Keys("d") + kDown + kEnter + Keys(" and a new ending") + kEnter + kEsc + kEsc, "",
                 "HDAILY.dat", "Old row one and a new ending"});
  // A reminder slot: a new date, description and note.
  all.push_back({"reminder", "dkward", base,
                 kAnyKey + Keys("r") + kDown + kDown + kEnter + Keys("uy") + Keys("8") + kEnter + Keys("21") +
                     kEnter + Keys("Crash dentist") + kEnter + Keys("Bring the card and the forms") + kEsc + kEsc +
                     kEsc,
                 "", "HREMIND.DAT", "8/21 - Crash dentist"});
  // Phone cards: one in the free record, one appended.
  all.push_back({"phone cards", "dkward", base,
                 kAnyKey + Keys("p") + Keys("a") + Keys("Crash Co") + kEnter + Keys("Ann") + kEnter + kEnter +
                     Keys("555-1234") + kEsc + Keys("a") + Keys("Second Crash Co") + kEnter + Keys("Bob") + kEsc +
                     kEsc + kEsc,
                 "", "HBPHONE.dat", "Second Crash Co"});
  // Three rows of today's planner, each stored as it is left.
  Scenario rows{"planner rows", "dkward", base,
                kAnyKey + Keys("d") + kDown + kEnter + Keys(" moved to noon") + kEnter + kDown + kEnter +
                    Keys("Post office") + kEnter + kDown + kEnter + Keys("Call the bank") + kEnter + kEsc + kEsc,
                "", "HDAILY.dat", "Call the bank"};
  rows.oneWritePerRecord = false;
  all.push_back(rows);
  // Phone cards: the first copied over the third, then deleted.
  all.push_back({"phone move", "dkward", base,
                 kAnyKey + Keys("p") + Keys("m") + Keys("3") + kEnter + Keys("y") + Keys("d") + Keys("y") + kEsc + kEsc,
                 "", "HBPHONE.dat", "Old Company"});
  // The start-up password set with dkpasswd.
  // Day notes: two take the free records, the third is added at the end.
  all.push_back({"day notes", "dkward", base,
                 kAnyKey + Keys("ca") + Keys("Dentist at nine") + kEsc + kRight + Keys("a") + Keys("Plumber comes") +
                     kEsc + kRight + Keys("a") + Keys("Third note, added at the end") + kEsc + kEsc + kEsc,
                 "", "HAPPOINT.dat", "Third note, added at the end"});
  // A note cut and pasted over another day's, one deleted, a planner made.
  Files notes = base;
  notes["HAPPOINT.dat"] = Note("3/10/94", "Cut me and paste me") + Note("3/12/94", "Pasted over") + Note("", "");
  all.push_back({"day paste", "dkward", notes,
                 kAnyKey + Keys("c") + kRight + Keys("c") + kRight + kRight + Keys("py") + kLeft + kLeft + Keys("dy") +
                     kRight + kAltA + kEsc + kEsc + kEsc,
                 "", "HAPPOINT.dat", "Cut me and paste me"});
  // Day notes brought in from another calendar program: one into a free
  // record, one added at the end, one beside an existing note of its day.
  Files ics = notes;
  const auto event = [](const char* uid, const char* date, const char* summary) {
    return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + date +
           "\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
  };
  ics["events.ics"] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//crash//EN\r\n" +
                      event("a", "19940320", "Imported spring party") + event("b", "19940401", "Imported fool") +
                      event("c", "19940310", "Imported beside the old note") + "END:VCALENDAR\r\n";
  Scenario import{"ical import", "dkical", ics, "", "", "HAPPOINT.dat", "Imported fool"};
  import.args = {"import", "events.ics"};
  all.push_back(import);
  // The backup onto drive A, over an older copy of some files.
  Files floppy = base;
  floppy["A/Hnote.dat"] = Note("", "The note as it was last week");
  floppy["A/HDAILY.dat"] = DailyBytes("3/1/94", {{0, "Last week"}});
  all.push_back({"backup", "dkward", floppy, kAnyKey + Keys("mby") + kAnyKey + kEsc, "", "A/HREMIND.DAT", "Old picnic"});
  Scenario password{"password", "dkpasswd", base, "", "alpha\nalpha\n", "DKWARD.cfg", "<hash>"};
  password.comparable = WithoutSalt;
  all.push_back(password);
  return all;
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> all = Build();
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].name, kScenarioNames[i]);
  return all;
}

std::string TestNameOf(int n) {
  std::string name = kScenarioNames[n];
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

Launch LaunchIn(const Scenario& s, const std::string& dir) {
  Launch run;
  run.program = s.program;
  run.args = s.args;
  run.dir = dir;
  run.script = s.script;
  run.input = s.input;
  return run;
}

Files Comparable(const Scenario& s, Files files) { return s.comparable != nullptr ? s.comparable(files) : files; }

Files Kept(Files files) {
  std::erase_if(files, [](const auto& f) { return IsTemporary(f.first); });
  return files;
}

const Files& After(const Scenario& s) {
  static std::map<std::string, Files> done;
  const auto it = done.find(s.name);
  if (it != done.end()) return it->second;
  const std::string dir = fs::temp_directory_path() / ("dkcrash-after-" + std::to_string(getpid()));
  Restore(dir, s.before);
  const Outcome o = Start(LaunchIn(s, dir));
  EXPECT_EQ(o.code, 0) << s.name << ": " << o.err;
  Files after = Comparable(s, Snapshot(dir));
  fs::remove_all(dir);
  return done[s.name] = after;
}

const std::vector<Stop>& Stops(const Scenario& s) {
  static std::map<std::string, std::vector<Stop>> done;
  const auto it = done.find(s.name);
  if (it != done.end()) return it->second;
  const std::string dir = fs::temp_directory_path() / ("dkcrash-stops-" + std::to_string(getpid()));
  Restore(dir, s.before);
  Launch run = LaunchIn(s, dir);
  const std::vector<std::pair<std::string, int>> points = KillPoints(Changes(run));
  std::vector<Stop> stops;
  for (const auto& [call, occurrence] : points) {
    Restore(dir, s.before);
    run.killCall = call;
    run.killOccurrence = occurrence;
    const Outcome o = Start(run);
    stops.push_back({"before " + call + " #" + std::to_string(occurrence) + " (change " +
                         std::to_string(stops.size() + 1) + " of " + std::to_string(points.size()) + ")",
                     o.killed, Comparable(s, Snapshot(dir))});
  }
  fs::remove_all(dir);
  return done[s.name] = stops;
}

}  // namespace dktest::crash
