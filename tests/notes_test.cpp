#include <string>
#include <vector>

#include "harness.h"
#include "notes/notesapp.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "state/settings.h"
#include "ui/event.h"

namespace {

using dktest::AnyPixel;

constexpr int kRecord = 1582;
constexpr int kBody = 81;  // offset of body cell 0 in a record

// One note record: heading bytes as stored (length byte, then the field),
// and body cells set by (cell, code).
std::string NoteBytes(const std::string& heading, const std::vector<std::pair<int, int>>& cells,
                      const std::string& headingField = "") {
  std::string r(kRecord, '\0');
  r[0] = static_cast<char>(heading.size());
  const std::string field = headingField.empty() ? heading : headingField;
  r.replace(1, field.size(), field);
  for (const auto& [cell, code] : cells) r[kBody + cell] = static_cast<char>(code);
  return r;
}

class Notes : public dktest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    notes::noteRecord = notes::NoteRecord{};
  }
};

// Ink of the panel text (colour 0 on the grey panel) in the 8x8 cell of
// row r, column c of the note.
bool CellInk(int r, int c) {
  const int x = 72 + 9 * c, y = 72 + 12 * r;
  return AnyPixel(x, y, x + 7, y + 7, 0) && AnyPixel(x, y, x + 7, y + 7, 7);
}

TEST_F(Notes, ShowNoteDrawsTheGridAndSkipsCodeSix) {
  state::Settings.panelText = 15;
  dir.Write("HNOTE.DAT", NoteBytes("", {{0, 'Z'}, {1, 'A'}, {2, 6}, {3, 'C'}, {55, 'B'},
                                       {972, 'E'}, {973, 'F'}}));
  notes::ShowNote();
  auto ink = [](int r, int c) {
    return AnyPixel(72 + 9 * c, 72 + 12 * r, 79 + 9 * c, 79 + 12 * r, 15);
  };
  EXPECT_TRUE(ink(0, 0));
  EXPECT_FALSE(ink(0, 1));  // code 6
  EXPECT_TRUE(ink(0, 2));
  EXPECT_TRUE(ink(1, 0));
  EXPECT_TRUE(ink(17, 53));  // cell 972, the last one shown
  EXPECT_EQ(dktest::CountPixels(0, 0, 639, 349, 15),
            dktest::CountPixels(72, 72, 79 + 9 * 53, 79 + 12 * 17, 15));
  EXPECT_EQ(notes::noteRecord.body[973], 'F');  // read, not shown
}

TEST_F(Notes, ShowNoteDrawsNothingWhenTheReadFails) {
  state::Settings.panelText = 15;
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere);
    if (fileThere) dir.Write("Hnote.dat", "");  // no record 0
    notes::noteRecord.body[1] = 'Q';             // left from elsewhere
    notes::ShowNote();
    EXPECT_FALSE(AnyPixel(0, 0, 639, 349, 15));
    EXPECT_EQ(notes::noteRecord.body[1], 'Q');
  }
}

TEST_F(Notes, UpdateSavesTheEditedNoteAndKeepsTheHeading) {
  dir.Write("Hnote.dat", NoteBytes("KEEP", {{1000, 'X'}}, "KEEP and more"));
  dktest::Key('u');
  dktest::Type("HELLO");
  dktest::Key(27);
  dktest::Key(27);
  EXPECT_EQ(dktest::ExitCodeOf([] { notes::RunNotes(); }), -1);
  const std::string saved = dir.Read("Hnote.dat");
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(kRecord));
  EXPECT_EQ(saved.substr(0, 14), std::string("\x04KEEP and more", 14));
  EXPECT_EQ(saved.substr(kBody + 1, 5), "HELLO");
  EXPECT_EQ(saved[kBody + 1000], 'X');
  EXPECT_EQ(ui::EventState.key, 0);
  EXPECT_EQ(ui::EventState.mouseButtons, 0);
}

TEST_F(Notes, DeleteAnsweredYesEmptiesEveryCellAndKeepsTheHeading) {
  const std::string before = NoteBytes("HEAD", {{0, 'a'}, {1, 'b'}, {1500, 'c'}}, "HEAD tail");
  dir.Write("Hnote.dat", before);
  dktest::Key('d');
  dktest::Key('Y');
  dktest::Key(27);
  notes::RunNotes();
  const std::string after = dir.Read("Hnote.dat");
  EXPECT_EQ(after.substr(0, kBody), before.substr(0, kBody));
  EXPECT_EQ(after.substr(kBody), std::string(1501, '\0'));
}

TEST_F(Notes, DeleteAnsweredOtherwiseKeepsTheNote) {
  const std::string before = NoteBytes("HEAD", {{1, 'b'}, {1500, 'c'}});
  const std::vector<void (*)()> answers = {
      [] { dktest::Key('n'); },
      [] { dktest::Key('q'); },
      [] { dktest::Ext(28); },
      [] { dktest::Click(300, 200); },
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    dir.Write("Hnote.dat", before);
    dktest::Key('d');
    answers[i]();
    dktest::Key(27);
    dktest::Key('z');
    notes::RunNotes();
    EXPECT_EQ(dir.Read("Hnote.dat"), before);
    EXPECT_EQ(plat::headless::Pending(), 1u);  // one Esc left the applet
    plat::headless::Reset();
  }
}

TEST_F(Notes, AfterHelpOneEscLeaves) {
  dir.Write("Hnote.dat", NoteBytes("", {{1, 'A'}}));
  dktest::Key('h');
  dktest::Key('k');  // dismisses the help page
  dktest::Key(27);
  dktest::Key('z');
  notes::RunNotes();
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_TRUE(CellInk(0, 0));  // the screen was drawn again with the note
}

TEST_F(Notes, ScreenAndExitByTheEscCorner) {
  state::Settings.printerOption = 0;
  dir.Write("Hnote.dat", NoteBytes("", {{1, 'A'}}));
  dktest::Click(10, 5);
  notes::RunNotes();
  EXPECT_EQ(ui::EventState.mouseButtons, 0);
  EXPECT_EQ(ui::EventState.key, 0);
  EXPECT_EQ(dktest::Pixel(300, 55), 3);        // title strip
  EXPECT_EQ(dktest::Pixel(300, 200), 7);       // panel fill
  EXPECT_EQ(dktest::Pixel(592, 200), 0);       // shadow
  EXPECT_EQ(dktest::Pixel(55, 28), 7);         // Help button face
  EXPECT_EQ(dktest::Pixel(265, 25), 8);        // no Print button: bar colour
  EXPECT_TRUE(CellInk(0, 0));
}

TEST_F(Notes, PrintChecksThePrinterAndRedrawsAfterItsMessage) {
  state::Settings.printerOption = 0;  // the key works without the button
  dir.Write("Hnote.dat", NoteBytes("", {{1, 'A'}}));
  dktest::Key('p');
  dktest::Key('k');  // answers the printer message when there is one
  dktest::Key(27);
  dktest::Key('z');
  notes::RunNotes();
  EXPECT_EQ(plat::headless::Pending(), 1u);
  EXPECT_FALSE(AnyPixel(100, 100, 550, 150, 4));  // no message box left
  EXPECT_TRUE(CellInk(0, 0));
}

}  // namespace
