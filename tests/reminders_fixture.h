// Shared pieces of the reminders tests: HREMIND.DAT fixtures and a text probe.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "records/noterec.h"
#include "reminders/reminders.h"
#include "ui/draw.h"

namespace dktest {

constexpr int kNoteRecord = 1582;
constexpr int kNoteBody = 81;  // offset of body cell 0 in a record

// One note record: the heading, and body cells set by (cell, code).
inline std::string ReminderRecord(const std::string& heading, const std::vector<std::pair<int, int>>& cells = {}) {
  std::string r(kNoteRecord, '\0');
  r[0] = static_cast<char>(heading.size());
  r.replace(1, heading.size(), heading);
  for (const auto& [cell, code] : cells) r[kNoteBody + cell] = static_cast<char>(code);
  return r;
}

// HREMIND.DAT of `count` records, empty but for the given slots.
inline std::string ReminderFile(int count, const std::vector<std::pair<int, std::string>>& slots = {}) {
  std::vector<std::string> records(static_cast<std::size_t>(count), std::string(kNoteRecord, '\0'));
  for (const auto& [slot, bytes] : slots) records[static_cast<std::size_t>(slot)] = bytes;
  std::string file;
  for (const std::string& r : records) file += r;
  return file;
}

// Record n of a file's bytes.
inline std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n) * kNoteRecord, kNoteRecord);
}

// Every pixel that the 8x8 glyphs of the text set at (x, y) has the colour.
inline bool TextAt(int x, int y, const std::string& text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = plat::kFont8[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((glyph[r] & (0x80 >> c)) && Pixel(x + 8 * static_cast<int>(i) + c, y + r) != colour) return false;
  }
  return true;
}

class RemindersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    notes::noteRecord = notes::NoteRecord{};
  }
  static int Run() { return ExitCodeOf([] { reminders::RunReminders(); }); }
  // A fresh back end and screen for the next row of a table.
  static void Fresh() {
    plat::headless::Reset();
    ui::InitGraphics();
  }
};

}  // namespace dktest
