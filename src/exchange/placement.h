// Where an event from another calendar goes in the data files. One decision
// for the import, its dry run and the sync: the dry run takes every step of
// the real run on the records in memory and only leaves out the writes.
//
// The rules, in order:
//  1. An event whose UID we wrote goes back to its own kind of place: a day
//     note ("happoint-…") to the day note of its date, a planner row
//     ("hdaily-…") to the planner row of its hour, a reminder ("hremind-N-…")
//     to slot N when that slot is empty or holds it. A place that already
//     holds the same text is left as it is.
//  2. A yearly event goes into the reminders: nothing when a slot already
//     holds it (its month, day, text and lines), else the first free slot;
//     with no free slot, into the day note of its next date (and the result
//     says so).
//  3. A timed event whose hour falls on a row of that day's planner, and
//     whose text is one line that fits the row, goes into that row when the
//     row is empty or holds the same text, making the day's planner when
//     there is none. A minute past the hour is kept in front of the text.
//  4. Everything else goes into the day note of its date, below its last
//     written row (a timed event with its time in front), making the note as
//     the calendar's Add does; lines already in the note are not added again.
// PlaceEvents places the events of one day in time order: all-day first,
// then by their hour and minute, the file's order kept among equals.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/dailyrec.h"
#include "records/noterec.h"

namespace exchange {

constexpr int kDayNoteColumns = 49;
constexpr int kDayNoteRows = 16;     // the rows the calendar's editor reaches
constexpr int kReminderColumns = 54;
constexpr int kReminderRows = 18;
constexpr int kPlannerColumns = 62;  // what the planner's row edit takes
constexpr int kReminderTextColumns = 36;  // the description the reminders' Add takes

struct IncomingEvent {
  std::string uid;
  int year = 0, month = 0, day = 0;  // the local date of its start
  int hour = -1, minute = 0;         // its local time; hour -1 for all day
  bool yearly = false;               // repeats on that date every year
  std::string summary;               // UTF-8
  std::string description;           // UTF-8, lines split by '\n'
};

enum class Place { kDayNote, kPlannerRow, kReminder };
enum class Outcome { kAdded, kAlreadyThere, kNoRoom };

struct Placed {
  Place place = Place::kDayNote;
  Outcome outcome = Outcome::kAdded;
  std::string where;   // "3/7/26", "the planner of 3/7/26 at 9:00", "reminder 4"
  std::string first;   // the first line placed, UTF-8
  std::string summary; // the event's own
  std::string remark;  // why it did not go where its kind goes (or, kNoRoom, why it went nowhere), or ""
  int unmapped = 0;    // characters with no code page 437 form, shown as ?
};

// The data files of the current directory as the placing sees them: headings
// scanned once, each record read at its first use and kept while events of
// its day come (for the whole run in a dry run, which holds its changes only
// here). Only what is placed is written, record by record, unless dryRun.
struct Placement {
  bool dryRun = false;
  int todayYear = 0, todayMonth = 0, todayDay = 0;  // for the next date of a yearly event
  int firstHour = 0;
  // HAPPOINT.DAT
  std::uint32_t noteCount = 0;
  std::unordered_map<std::string, std::uint32_t> noteByKey;  // the record the calendar shows for each day
  std::vector<std::uint32_t> freeNotes;            // ascending
  std::map<std::uint32_t, notes::NoteRecord> notes;
  // HDAILY.DAT
  std::uint32_t dailyCount = 0;
  std::unordered_map<std::string, std::uint32_t> dailyByKey;
  std::vector<std::uint32_t> freeDailies;  // ascending
  std::map<std::uint32_t, planner::DailyRecord> dailies;
  // HREMIND.DAT
  bool remindersRead = false;
  std::array<notes::NoteRecord, 15> slots{};
  std::string lastDay;   // the day of the event placed last
  std::string writing;  // the file of the last write begun, for a failure's message
  bool noteFileOpen = false, dailyFileOpen = false;  // kept open from the first use to EndPlacement
};

// Scans the files for a run; the date is today's.
void BeginPlacement(Placement& p, bool dryRun, int year, int month, int day);

Placed PlaceEvent(Placement& p, const IncomingEvent& event);

// Closes the files the placing kept open (their changes are then on the disk);
// every run that placed ends with it, a failed one too.
void EndPlacement(Placement& p);

// The order PlaceEvents places in: days as they first appear, and within a
// day all-day events first, then by time, the file's order kept among equals.
void SortForPlacing(std::vector<IncomingEvent>& events);

// Each event in that order, then EndPlacement; the results in that order.
std::vector<Placed> PlaceEvents(Placement& p, std::vector<IncomingEvent> events);

// The summary a reminder heading exports as: the text after "M/D - ", or the
// whole heading when there is none (UTF-8 in, UTF-8 out).
std::string ReminderSummary(const std::string& heading);

// The text an event gives a day note (UTF-8): the description when its
// first written line is the summary (as the export writes a day note), else
// the summary and then the description; a timed event's time in front.
std::string NoteTextOf(const IncomingEvent& event);

// The rows of `text` (code page 437) for a note of `width` columns: one or
// more rows per line, broken at spaces.
std::vector<std::string> WrapRows(const std::string& cp437Text, int width);

}  // namespace exchange
