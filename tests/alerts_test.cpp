#include <string>
#include <vector>

#include "harness.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "shell/startup.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"
#include "ui/widgets.h"

namespace {

using dktest::AnyPixel;

constexpr int kRecord = 1582;
constexpr int kBody = 81;

// A note record: heading length, the stored heading field, body cells.
std::string NoteBytes(int headingLength, const std::string& field,
                      const std::vector<std::pair<int, int>>& cells = {}) {
  std::string r(kRecord, '\0');
  r[0] = static_cast<char>(headingLength);
  r.replace(1, field.size(), field);
  for (const auto& [cell, code] : cells) r[kBody + cell] = static_cast<char>(code);
  return r;
}
std::string NoteBytes(const std::string& heading, const std::vector<std::pair<int, int>>& cells = {}) {
  return NoteBytes(static_cast<int>(heading.size()), heading, cells);
}

// HREMIND.DAT with 16 records, the given ones replaced.
std::string ReminderFile(const std::vector<std::pair<int, std::string>>& slots) {
  std::string file;
  for (int s = 0; s < 16; ++s) {
    std::string r(kRecord, '\0');
    for (const auto& [slot, bytes] : slots)
      if (slot == s) r = bytes;
    file += r;
  }
  return file;
}

class Alerts : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    notes::noteRecord = notes::NoteRecord{};
    ui::currentDate = ui::CurrentDate{1994, 3, 9, 3};
    shell::todayKey = "3/9/94";
  }
};

// Three tones of 900 Hz, 25 ms each.
bool ThreeBeeps() {
  const auto& tones = plat::headless::Tones();
  if (tones.size() != 3) return false;
  for (const auto& t : tones)
    if (t.hz != 900 || t.lengthMs != 25) return false;
  return true;
}

// Panel text (colour 0 on the grey panel) in row r, column c of the body.
bool BodyInk(int r, int c) {
  const int x = 72 + 9 * c, y = 72 + 12 * r;
  return AnyPixel(x, y, x + 7, y + 7, 0) && AnyPixel(x, y, x + 7, y + 7, 7);
}

TEST_F(Alerts, ReminderHeadingDates) {
  struct Case {
    int length;
    std::string field;
    int month, day;
    bool shown;
  };
  const std::vector<Case> cases = {
      {17, "12/25 - Christmas", 12, 25, true},
      {7, "1/05 - x", 1, 5, true},
      {7, "1/5 - x", 1, 5, true},      // a space ends the day text "5 "
      {8, "12/5 - x", 12, 5, true},
      {6, "3 /9 -", 3, 9, true},       // and the month text "3 "
      {7, "1/5x- x", 1, 5, false},     // anything else after the digits is 0
      {7, "1/ 5 -x", 1, 5, true},      // a leading space
      {5, "03/09", 3, 9, true},
      {5, " 3/09", 3, 9, true},        // leading spaces are skipped
      {4, "3/09", 3, 9, true},
      {3, "3/9", 3, 9, false},         // day text "9" and a zero byte
      {0, "12/25", 12, 25, true},      // the stored bytes count, not the length
      {6, "3/7/94", 3, 7, false},      // day text "7/"
      {6, "3x09 -", 3, 9, false},      // no slash
      {6, "12/25 ", 12, 24, false},
      {6, "12/25 ", 11, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    plat::headless::Reset();
    ui::InitGraphics();
    ui::currentDate.month = c.month;
    ui::currentDate.day = c.day;
    dir.Write("HREMIND.DAT", ReminderFile({{4, NoteBytes(c.length, c.field, {{1, 'Q'}})}}));
    dktest::Key('k');
    shell::ReminderAlert();
    EXPECT_EQ(ui::clockHeld, 0);
    EXPECT_EQ(ThreeBeeps(), c.shown);
    EXPECT_EQ(plat::headless::Pending(), c.shown ? 0u : 1u);
    EXPECT_EQ(BodyInk(0, 0), c.shown);
    EXPECT_EQ(AnyPixel(0, 0, 639, 349, 3), c.shown);  // the title box
  }
}

TEST_F(Alerts, ReminderShowsTheLowestMatchingSlot) {
  dir.Write("HREMIND.DAT", ReminderFile({{2, NoteBytes("3/09 - one", {{1, 'A'}})},
                                         {6, NoteBytes("03/09 - two", {{55, 'B'}})}}));
  dktest::Key('k');
  shell::ReminderAlert();
  EXPECT_TRUE(ThreeBeeps());
  EXPECT_TRUE(BodyInk(0, 0));
  EXPECT_FALSE(BodyInk(1, 0));
  EXPECT_TRUE(AnyPixel(152, 52, 152 + 8 * 10, 59, 0));  // the heading in the date field
  EXPECT_EQ(dktest::Pixel(300, 55), 7);                   // date field
  EXPECT_EQ(dktest::Pixel(60, 50), 4);                    // header strip
  EXPECT_EQ(dktest::Pixel(240, 21), 3);                   // title box
  EXPECT_TRUE(AnyPixel(180, 326, 460, 333, 7));           // "Press any key ..."
}

TEST_F(Alerts, OnlyTheFirstFifteenSlotsAreLookedAt) {
  for (const int slot : {0, 14, 15}) {
    SCOPED_TRACE(slot);
    plat::headless::Reset();
    ui::InitGraphics();
    dir.Write("HREMIND.DAT", ReminderFile({{slot, NoteBytes("3/09 - the one", {{1, 'A'}})}}));
    dktest::Key('k');
    shell::ReminderAlert();
    EXPECT_EQ(ThreeBeeps(), slot < 15);
    EXPECT_EQ(BodyInk(0, 0), slot < 15);
  }
}

TEST_F(Alerts, ReminderWithoutItsFileShowsNothing) {
  // A day key left in the record by the calendar's file must not count as a
  // reminder: read as one, "3/19/94" is 19 March.
  ui::currentDate.day = 19;
  notes::SetHeading(notes::noteRecord, "3/19/94");
  dktest::Key('k');
  shell::ReminderAlert();
  EXPECT_TRUE(plat::headless::Tones().empty());
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_EQ(ui::clockHeld, 0);
}

TEST_F(Alerts, AppointmentForTodayOpensTheCalendar) {
  struct Case {
    std::vector<std::string> headings;
    bool found;
  };
  const std::vector<Case> cases = {
      {{"3/9/94", ""}, true},             // record 0 counts
      {{"", "3/8/94", "3/9/94"}, true},   // the last record counts
      {{"3/09/94", "3/9/94 "}, false},    // exact text only
      {{}, false},                        // an empty file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headings.size());
    plat::headless::Reset();
    ui::InitGraphics();
    ui::FillBox(0, 0, 639, 349, 0, 5, 1);
    std::string file;
    for (const std::string& h : c.headings) file += NoteBytes(h);
    dir.Write("HAPPOINT.DAT", file);
    ui::EventState.key = 'q';
    shell::AppointmentAlert();
    EXPECT_EQ(ThreeBeeps(), c.found);
    if (c.found)
      EXPECT_EQ(ui::EventState.key, 0);
    else
      EXPECT_FALSE(AnyPixel(0, 0, 639, 349, 5));  // the screen went black
  }
}

TEST_F(Alerts, NoteAlertWhenAnyBodyCellHoldsText) {
  struct Case {
    std::vector<std::pair<int, int>> cells;
    bool shown;
    bool ink;
  };
  const std::vector<Case> cases = {
      {{}, false, false},
      {{{1, 'A'}}, true, true},
      {{{0, 'A'}}, true, false},     // cell 0 counts, but is never shown
      {{{1500, 'A'}}, true, false},  // beyond the visible rows
      {{{1, 6}}, true, false},       // code 6 is not drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.empty() ? -1 : c.cells[0].first);
    plat::headless::Reset();
    ui::InitGraphics();
    dir.Write("Hnote.dat", NoteBytes("", c.cells));
    dktest::Key('k');
    shell::NoteAlert();
    EXPECT_EQ(ui::clockHeld, 0);
    EXPECT_EQ(ThreeBeeps(), c.shown);
    EXPECT_EQ(plat::headless::Pending(), c.shown ? 0u : 1u);
    EXPECT_EQ(dktest::Pixel(300, 200), c.shown ? 7 : 0);  // the panel
    EXPECT_EQ(BodyInk(0, 0), c.ink);
    if (c.shown) {
      EXPECT_EQ(ui::EventState.key, 0);
      EXPECT_TRUE(AnyPixel(230, 23, 410, 30, 0));   // "      JUST A NOTE"
      EXPECT_TRUE(AnyPixel(180, 325, 460, 332, 7));
    }
  }
}

TEST_F(Alerts, NoteAlertWithoutItsFileShowsNothing) {
  notes::noteRecord.body[5] = 'A';  // left by an earlier read of another file
  dktest::Key('k');
  shell::NoteAlert();
  EXPECT_TRUE(plat::headless::Tones().empty());
  EXPECT_EQ(plat::headless::Pending(), 1u);
}

}  // namespace
