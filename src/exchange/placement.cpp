// The placing of imported events in the day notes, the planner and the
// reminders (the rules are in placement.h).
#include "exchange/placement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/core/clock.h"
#include "platform/core/cp437.h"
#include "platform/host/files.h"
#include "records/dates.h"
#include "records/heading.h"
#include "records/keylists.h"
#include "records/reminderslots.h"
#include "state/settings.h"

namespace exchange {

namespace {

// Turns incoming events into records of the day notes, the planner and the reminder slots.
// BeginPlacement maps day keys to record numbers and lists the free records. PlaceEvent then tries
// a reminder slot or a planner row where the event qualifies, and falls back to the day note.
// Records are changed in the Placement's own copies first and then written through the global
// noteRecord and dailyRecord, so a dry run sees its own earlier additions without writing.
// PlaceEvents sorts, places and closes the files; a caller that uses PlaceEvent directly has to
// call EndPlacement itself.
constexpr const char* kNoteFile = "HAPPOINT.DAT";
constexpr const char* kDailyFile = "HDAILY.DAT";

// The rows of a body of `width` columns, trailing blanks cut, the empty rows
// at the end left out.
std::vector<std::string> RowsOf(const std::uint8_t* body, int width, int rows) {
  // Byte 0 of the body is not part of any row: row i starts at 1 + width * i, so with 49 columns
  // row 2 starts at byte 99. Zero bytes count as blanks. For a row of blanks only,
  // find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the row.
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) {
    std::string row(reinterpret_cast<const char*>(body) + 1 + width * i, static_cast<std::size_t>(width));
    std::replace(row.begin(), row.end(), '\0', ' ');
    row.erase(row.find_last_not_of(' ') + 1);
    out.push_back(row);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Copies the rows in without padding, so the target rows must already be blank. The caller also
// checks beforehand that start plus the number of rows fits the body, as nothing here limits it;
// only the width of each row is cut.
void PutRows(notes::NoteRecord& r, int width, int start, const std::vector<std::string>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::memcpy(r.body + 1 + width * (start + static_cast<int>(i)), rows[i].data(),
                std::min<std::size_t>(rows[i].size(), static_cast<std::size_t>(width)));
}

// The rows must stand in the note as one unbroken run, in the same order. Empty `rows` are found
// in every note that has at least one row, but not in an empty note.
bool Contains(const std::vector<std::string>& note, const std::vector<std::string>& rows) {
  return std::search(note.begin(), note.end(), rows.begin(), rows.end()) != note.end();
}

std::string Cp437(const std::string& utf8, int& unmapped) { return plat::Utf8ToCp437(utf8, '?', unmapped); }

// The hour is padded to two digits, as in "09:05". The buffer holds even two extreme ints: 11 + 1
// + 11 characters and the closing zero make 24.
std::string Clock(int hour, int minute) {
  char s[24];
  std::snprintf(s, sizeof s, "%02d:%02d", hour, minute);
  return s;
}

// The event's text for a note: the description when its first written line
// is the summary (as our export writes a day note), else the summary and
// then the description; a timed event's time in front.
std::string NoteText(const IncomingEvent& e) {
  // Stays empty for an all-day event, and only then can the description stand alone. A timed event
  // at 9:05 with the summary "Dentist" and the description "Bring card" gives "09:05 Dentist" and,
  // on the next line, "Bring card".
  const std::string clock = e.hour >= 0 ? Clock(e.hour, e.minute) + " " : "";
  std::string first;
  // Skips empty lines to find the first written one. An empty description leaves `first` empty
  // after one pass.
  for (std::size_t at = 0; at <= e.description.size();) {
    const std::size_t nl = e.description.find('\n', at);
    first = e.description.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!first.empty() || nl == std::string::npos) break;
    at = nl + 1;
  }
  if (!e.description.empty() && first == e.summary && clock.empty()) return e.description;
  std::string text = clock + e.summary;
  if (!e.description.empty() && e.description != e.summary) text += "\n" + e.description;
  return text;
}

bool OurUid(const std::string& uid, const char* kind) {
  const std::string head = std::string(kind) + "-";
  return uid.rfind(head, 0) == 0 && uid.size() > head.size() + 9 &&
         uid.compare(uid.size() - 9, 9, "@deskward") == 0;
}

// The slot a reminder UID of ours names ("hremind-N-MMDD@deskward"), or -1.
int OurSlot(const std::string& uid) {
  if (!OurUid(uid, "hremind")) return -1;
  int slot = -1;
  // The 8 skips "hremind-". The number counts from 0, while the `where` text shown to the user
  // counts from 1: slot 3 is "reminder 4".
  if (std::sscanf(uid.c_str() + 8, "%d-", &slot) != 1 || slot < 0 || slot >= static_cast<int>(reminders::kSlots))
    return -1;
  return slot;
}

// The note and daily channels stay open on their files from the first use
// to EndPlacement: one open of each file for a whole run. The note channel
// also serves the reminders' file, so it is closed before a slot is read or
// written.
void KeepNoteFile(Placement& p) {
  // The flag is set only after the open call has returned, so the file is not marked open before
  // that.
  if (p.noteFileOpen) return;
  notes::OpenNoteFile(kNoteFile);
  p.noteFileOpen = true;
}

void KeepDailyFile(Placement& p) {
  if (p.dailyFileOpen) return;
  planner::OpenDailyFile(kDailyFile);
  p.dailyFileOpen = true;
}

void LeaveNoteFile(Placement& p) {
  if (!p.noteFileOpen) return;
  // The flag is cleared before the close, so a repeated call does not close the file a second
  // time.
  p.noteFileOpen = false;
  notes::CloseNoteFile();
}

// Expects record n to be in p.notes already, changed as it should be written; at() throws
// otherwise. `writing` is set before the file is opened, so a failure in the open or in the write
// can be reported with the file's name.
void WriteNoteRecord(Placement& p, std::uint32_t n) {
  if (p.dryRun) return;
  notes::noteRecord = p.notes.at(n);
  p.writing = kNoteFile;
  KeepNoteFile(p);
  notes::WriteNote(n);  // at the count this adds the record
}

// The record as the file holds it, read at its first use; nullptr when it
// cannot be read, so that nothing is written over what was not seen.
notes::NoteRecord* NoteAt(Placement& p, std::uint32_t n) {
  auto it = p.notes.find(n);
  if (it != p.notes.end()) return &it->second;
  notes::NoteRecord r;
  std::memset(&r, 0, sizeof r);
  // A number at or past the count has no record in the file yet, so it starts as zeros without a
  // read. The IoResult call before the read takes up any earlier result, so the one tested
  // afterwards belongs to this open and read.
  if (n < p.noteCount) {
    plat::IoResult();
    KeepNoteFile(p);
    notes::ReadNote(n);
    const bool read = plat::IoResult() == 0;
    plat::IoResult();
    if (!read) return nullptr;
    r = notes::noteRecord;
  }
  // The pointer leads into a std::map, so later insertions leave it valid. It ends when PlaceEvent
  // clears the map at a change of day.
  return &(p.notes[n] = r);
}

planner::DailyRecord* DailyAt(Placement& p, std::uint32_t n) {
  auto it = p.dailies.find(n);
  if (it != p.dailies.end()) return &it->second;
  planner::DailyRecord r{};
  if (n < p.dailyCount) {
    plat::IoResult();
    KeepDailyFile(p);
    planner::ReadDaily(n);
    const bool read = plat::IoResult() == 0;
    plat::IoResult();
    if (!read) return nullptr;
    r = planner::dailyRecord;
  }
  return &(p.dailies[n] = r);
}

// Loads all the slots once per run; from then on p.slots is what the placing decides by, so
// ToReminder has to keep it up to date. LoadSlot leaves its record in the global noteRecord, from
// where it is copied.
void ReadReminders(Placement& p) {
  if (p.remindersRead) return;
  p.remindersRead = true;
  LeaveNoteFile(p);
  for (std::uint32_t s = 0; s < reminders::kSlots; ++s) {
    reminders::LoadSlot(s);
    p.slots[s] = notes::noteRecord;
  }
}

// Only the heading decides. A free slot may still have old text in its body, which is why
// ToReminder clears the whole record before filling it.
bool SlotFree(const notes::NoteRecord& r) {
  return notes::Heading(r).find_first_not_of(' ') == std::string::npos;
}

// Appends to the day note of `key`.
Placed ToDayNote(Placement& p, const std::string& key, const IncomingEvent& e) {
  Placed out;
  out.place = Place::kDayNote;
  out.where = key;
  const std::vector<std::string> rows = WrapRows(Cp437(NoteText(e), out.unmapped), kDayNoteColumns);
  for (const std::string& row : rows)
    if (!row.empty()) {
      out.first = plat::Cp437ToUtf8(row);
      break;
    }
  const auto found = p.noteByKey.find(key);
  const bool isNew = found == p.noteByKey.end();
  // An existing note is extended; otherwise the last free record is reused, and only when there is
  // none does a new record go at the end of the file. The bookkeeping after the write must follow
  // the same choice: pop_back for a free record, a higher count for an added one.
  const std::uint32_t target = !isNew ? found->second : p.freeNotes.empty() ? p.noteCount : p.freeNotes.back();
  notes::NoteRecord* held = NoteAt(p, target);
  if (held == nullptr) {
    out.outcome = Outcome::kNoRoom;
    out.remark = "its record cannot be read";
    return out;
  }
  int start = 0;
  if (!isNew) {
    const std::vector<std::string> note = RowsOf(held->body, kDayNoteColumns, kDayNoteRows);
    if (Contains(note, rows)) {
      out.outcome = Outcome::kAlreadyThere;
      return out;
    }
    start = static_cast<int>(note.size());
  }
  // All or nothing: a note with 10 written rows takes 6 more, and an event of 7 rows is refused as
  // a whole, with the record unchanged.
  if (start + static_cast<int>(rows.size()) > kDayNoteRows) {
    out.outcome = Outcome::kNoRoom;
    return out;
  }
  notes::NoteRecord& r = *held;
  if (isNew) {
    // A reused record may still hold the text of its former day, so it is cleared before it gets
    // its new heading.
    std::memset(&r, 0, sizeof r);
    notes::SetHeading(r, key);
  }
  PutRows(r, kDayNoteColumns, start, rows);
  WriteNoteRecord(p, target);
  // Done in a dry run too, so a later event of the same day finds this note and adds to it instead
  // of taking another record.
  if (isNew) {
    if (target == p.noteCount) {
      ++p.noteCount;
    } else {
      p.freeNotes.pop_back();
    }
    p.noteByKey[key] = target;
  }
  return out;
}

// The planner row of a timed event, or false when it takes none.
bool ToPlannerRow(Placement& p, const std::string& key, const IncomingEvent& e, Placed& out) {
  // With a first hour of 8, an event at 14:30 falls on row 6 and its text begins with "14:30 ".
  // Every return of false comes before `out` is touched, so the caller can go on to the day note.
  const int row = e.hour - p.firstHour;
  if (row < 0 || row >= planner::kDailyLines) return false;
  if (!e.description.empty() && e.description != e.summary) return false;
  // Counted apart from `out`, since the text may yet turn out not to fit the planner.
  int unmapped = 0;
  std::string text = Cp437((e.minute != 0 ? Clock(e.hour, e.minute) + " " : "") + e.summary, unmapped);
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty() || text.size() > static_cast<std::size_t>(kPlannerColumns) || text.find('\n') != std::string::npos)
    return false;
  const auto found = p.dailyByKey.find(key);
  const bool isNew = found == p.dailyByKey.end();
  const std::uint32_t target = !isNew ? found->second : p.freeDailies.empty() ? p.dailyCount : p.freeDailies.front();
  planner::DailyRecord* record = DailyAt(p, target);
  if (record == nullptr) return false;  // unread: the day note takes it
  if (!isNew) {
    std::string held = planner::Text(record->lines[row]);
    held.erase(held.find_last_not_of(' ') + 1);
    // A row with other text is not overwritten; the event goes to the day note instead. `text` is
    // known not to be empty here, so an empty row cannot pass for one that already holds the
    // event.
    if (!held.empty() && held != text) return false;
    if (held == text) {
      out.outcome = Outcome::kAlreadyThere;
    }
  }
  out.place = Place::kPlannerRow;
  out.where = "the planner of " + key + " at " + Clock(e.hour, 0);
  out.first = plat::Cp437ToUtf8(text);
  out.unmapped = unmapped;
  if (out.outcome == Outcome::kAlreadyThere) return true;
  planner::DailyRecord& r = *record;
  if (isNew) {
    r = planner::DailyRecord{};
    planner::SetText(r.heading, key);
  }
  planner::SetText(r.lines[row], text);
  if (!p.dryRun) {
    planner::dailyRecord = r;
    p.writing = kDailyFile;
    KeepDailyFile(p);
    planner::WriteDaily(target);  // at the count this adds the record
  }
  if (isNew) {
    if (target == p.dailyCount) {
      ++p.dailyCount;
    } else {
      // Free planner records are taken from the front, as chosen for `target` above, so the one
      // just used is the first.
      p.freeDailies.erase(p.freeDailies.begin());
    }
    p.dailyByKey[key] = target;
  }
  return true;
}

// A yearly event in a reminder slot; false when no slot is free.
bool ToReminder(Placement& p, const IncomingEvent& e, Placed& out) {
  // Returns true whenever the reminders settle the matter, also with kNoRoom. On false, `out` is
  // already partly filled, and PlaceEvent builds a new result for the day note.
  ReadReminders(p);
  int unmapped = 0;
  const std::string summary = Cp437((e.hour >= 0 ? Clock(e.hour, e.minute) + " " : "") + e.summary, unmapped);
  std::vector<std::string> headRows = WrapRows(summary, kReminderTextColumns);
  // An empty summary still needs one row, because front() and begin() + 1 below rely on it.
  if (headRows.empty()) headRows.emplace_back();
  // The heading takes only the first row of up to 36 characters. The rest of a long summary goes
  // to the top of the body, with the description below it.
  std::vector<std::string> body(headRows.begin() + 1, headRows.end());
  for (const std::string& row : WrapRows(Cp437(e.description, unmapped), kReminderColumns)) body.push_back(row);
  const std::string heading = std::to_string(e.month) + "/" + std::to_string(e.day) + " - " + headRows.front();
  out.place = Place::kReminder;
  out.first = plat::Cp437ToUtf8(summary);
  out.unmapped = unmapped;
  const auto holds = [&](const notes::NoteRecord& r) {
    if (SlotFree(r)) return false;
    int m = 0, d = 0;
    reminders::HeadingDate(r, m, d);
    return m == e.month && d == e.day && ReminderSummary(plat::Cp437ToUtf8(notes::Heading(r))) ==
                                             plat::Cp437ToUtf8(headRows.front()) &&
           RowsOf(r.body, kReminderColumns, kReminderRows) == body;
  };
  const int own = OurSlot(e.uid);
  // The slot named by the UID comes first in both searches: for slot 3 the order is 3, 0, 1, 2, 4
  // and so on. All slots are searched for the same reminder before a free one is looked for,
  // otherwise a repeated import could fill a free slot with a copy of one further on.
  std::vector<int> order;
  if (own >= 0) order.push_back(own);
  for (int s = 0; s < static_cast<int>(reminders::kSlots); ++s)
    if (s != own) order.push_back(s);
  for (const int s : order)
    if (holds(p.slots[static_cast<std::size_t>(s)])) {
      out.outcome = Outcome::kAlreadyThere;
      out.where = "reminder " + std::to_string(s + 1);
      return true;
    }
  int slot = -1;
  for (const int s : order)
    if (SlotFree(p.slots[static_cast<std::size_t>(s)])) {
      slot = s;
      break;
    }
  if (slot < 0) return false;
  out.where = "reminder " + std::to_string(slot + 1);
  if (static_cast<int>(body.size()) > kReminderRows) {
    out.outcome = Outcome::kNoRoom;
    return true;
  }
  notes::NoteRecord& r = p.slots[static_cast<std::size_t>(slot)];
  std::memset(&r, 0, sizeof r);
  notes::SetHeading(r, heading);
  PutRows(r, kReminderColumns, 0, body);
  if (!p.dryRun) {
    // The record in p.slots is already changed, so later events see this slot as taken, in a dry
    // run as well. The note file is left before the write because the slot goes through the same
    // channel.
    notes::noteRecord = r;
    p.writing = reminders::kReminderFile;
    LeaveNoteFile(p);
    reminders::WriteSlot(static_cast<std::uint32_t>(slot));
  }
  return true;
}

// The next date of month/day on or after today, or false past 2099.
bool NextDate(const Placement& p, int month, int day, int& year) {
  year = p.todayYear;
  // A date already past this year moves to the next, while today itself still counts. The loop is
  // for 29 February: seen from 1 March 2026 it starts at 2027 and stops at 2028.
  if (month < p.todayMonth || (month == p.todayMonth && day < p.todayDay)) ++year;
  for (int tries = 0; tries < 8; ++tries, ++year)
    if (plat::IsValidDosDate(year, month, day)) return true;
  return false;
}

}  // namespace

std::string ReminderSummary(const std::string& heading) {
  // Only the first " - " separates, so "3/7 - Call - home" gives "Call - home". When nothing but
  // blanks follows it, the whole heading is returned.
  const std::size_t dash = heading.find(" - ");
  std::string summary = dash == std::string::npos ? heading : heading.substr(dash + 3);
  if (summary.find_first_not_of(' ') == std::string::npos) summary = heading;
  return summary;
}

std::vector<std::string> WrapRows(const std::string& text, int width) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t nl = text.find('\n', at);
    std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) rows.emplace_back();
    while (!line.empty()) {
      if (static_cast<int>(line.size()) <= width) {
        rows.push_back(line);
        break;
      }
      // The search starts at index `width`, one past the last column, so a word that ends exactly
      // at the edge stays whole: "hello world" at width 5 gives "hello" and "world". Without a
      // usable space the line is cut hard at the width, which also ensures that each pass shortens
      // it.
      std::size_t cut = line.rfind(' ', static_cast<std::size_t>(width));
      if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(width);
      rows.push_back(line.substr(0, cut));
      line.erase(0, cut);
      line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

void BeginPlacement(Placement& p, bool dryRun, int year, int month, int day) {
  // This also resets the open flags without closing anything, so a Placement used before must have
  // gone through EndPlacement first.
  p = Placement{};
  p.dryRun = dryRun;
  p.todayYear = year;
  p.todayMonth = month;
  p.todayDay = day;
  state::LoadSettings();
  p.firstHour = state::Settings.firstHour;
  plat::IoResult();
  notes::OpenNoteFile(kNoteFile);
  notes::CountNoteRecords();
  notes::CloseNoteFile();
  plat::IoResult();
  p.noteCount = notes::noteCount;
  calendar::ScanHeadings(kNoteFile, notes::kNoteRecordSize, p.noteCount, [&p](std::uint32_t n, std::string_view key) {
    if (key.empty()) {
      p.freeNotes.push_back(n);
    } else {
      p.noteByKey.emplace(std::string(key), n);  // the first record of a key stays
    }
    return true;
  });
  planner::OpenDailyFile(kDailyFile);
  planner::CountDailyRecords();
  planner::CloseDailyFile();
  plat::IoResult();
  p.dailyCount = planner::dailyCount;
  calendar::ScanHeadings(kDailyFile, planner::kDailyRecordSize, p.dailyCount,
                         [&p](std::uint32_t n, std::string_view key) {
                           // A planner record counts as free with an empty heading or with the key
                           // kFreeDayKey. As with the notes, emplace keeps the first record of a
                           // repeated key.
                           if (key.empty() || key == planner::kFreeDayKey) {
                             p.freeDailies.push_back(n);
                           } else {
                             p.dailyByKey.emplace(std::string(key), n);
                           }
                           return true;
                         });
}

Placed PlaceEvent(Placement& p, const IncomingEvent& e) {
  const std::string key = DayKeyOf(e.year, e.month, e.day);
  // A dry run must keep its records, since its changes exist nowhere else and a second read would
  // bring back the old contents.
  if (!p.dryRun && key != p.lastDay) {
    // The events come day by day: what the records held is in the files, and
    // a record needed again is read again.
    p.notes.clear();
    p.dailies.clear();
    p.lastDay = key;
  }
  Placed out;
  // A reminder UID leads to the slots even when the event is not marked yearly. Other events are
  // divided by their hour: timed ones try the planner first, all-day ones go straight to the day
  // note.
  if (e.yearly || OurSlot(e.uid) >= 0) {
    if (ToReminder(p, e, out)) return out;
    int year = e.year;
    NextDate(p, e.month, e.day, year);
    Placed note = ToDayNote(p, DayKeyOf(year, e.month, e.day), e);
    note.remark = "no reminder slot is free, so it went into the day note of " + note.where;
    return note;
  }
  if (e.hour >= 0 && ToPlannerRow(p, key, e, out)) return out;
  return ToDayNote(p, key, e);
}

void SortForPlacing(std::vector<IncomingEvent>& events) {
  // Each event's day numbered by its first appearance, then one sort of
  // (day, time, place in the file), and the events moved once into it.
  std::unordered_map<int, std::uint32_t> firstSeen;
  struct Order {
    std::uint32_t day;
    int minute;
    std::uint32_t at;
  };
  std::vector<Order> order;
  order.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const IncomingEvent& e = events[i];
    // emplace leaves the number of a day already seen alone; a new day gets the count of days so
    // far. Events on 9, 7 and 9 March are numbered 0, 1 and 0.
    const auto day = firstSeen.emplace(e.year * 10000 + e.month * 100 + e.day, firstSeen.size()).first->second;
    // An all-day event has hour -1 and so counts as minute -60, ahead of midnight at 0.
    order.push_back({day, e.hour * 60 + e.minute, static_cast<std::uint32_t>(i)});
  }
  std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.minute != b.minute) return a.minute < b.minute;
    // std::sort does not keep equal elements in order, so the place in the file decides between
    // them.
    return a.at < b.at;
  });
  std::vector<IncomingEvent> sorted;
  sorted.reserve(events.size());
  for (const Order& o : order) sorted.push_back(std::move(events[o.at]));
  events = std::move(sorted);
}

void EndPlacement(Placement& p) {
  LeaveNoteFile(p);
  if (!p.dailyFileOpen) return;
  p.dailyFileOpen = false;
  planner::CloseDailyFile();
}

std::vector<Placed> PlaceEvents(Placement& p, std::vector<IncomingEvent> events) {
  SortForPlacing(events);
  std::vector<Placed> out;
  for (const IncomingEvent& e : events) {
    out.push_back(PlaceEvent(p, e));
    // PlaceEvent leaves `summary` empty; it is filled in here.
    out.back().summary = e.summary;
  }
  EndPlacement(p);
  return out;
}

std::string NoteTextOf(const IncomingEvent& event) { return NoteText(event); }

}  // namespace exchange
