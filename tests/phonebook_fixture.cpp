/*
 * Builds phone cards as raw bytes, runs the applet on the queued keys and looks up text on the
 * screen. Tests write a file of such cards, queue keys, call Run, and then compare the file or the
 * pixels. The layout is worked out here without the program's own record code, so a change in the
 * stored format shows up as a failed test. Resetting the phone book's globals is part of SetUp,
 * because they would otherwise carry over from one run to the next.
 */
#include "phonebook_fixture.h"

#include "phonebook/phonebook.h"
#include "phonebook/phonecmds.h"
#include "phonebook/phoneview.h"
#include "platform/core/surface.h"
#include "records/phonerec.h"
#include "ui/draw.h"
#include "ui/graph.h"

namespace dktest {

std::size_t FieldOffset(int k) {
  // Fields 1 to 6 take 81 bytes each, a length byte and 80 characters; fields 7 to 16 take 71.
  // That gives 486 + 710 = 1196, the card size. Field 4 starts at 243.
  return k <= 6 ? static_cast<std::size_t>(k - 1) * 81 : 486 + static_cast<std::size_t>(k - 7) * 71;
}

int FieldCapacity(int k) { return k <= 6 ? 80 : 70; }

std::string Card(const std::map<int, std::string>& fields) {
  std::string c(kCard, '\0');
  for (const auto& [k, text] : fields) {
    // The length byte comes first, then the text. The text must fit the field's capacity; a longer
    // one would run into the next field.
    c[FieldOffset(k)] = static_cast<char>(text.size());
    c.replace(FieldOffset(k) + 1, text.size(), text);
  }
  return c;
}

std::string FieldOf(const std::string& file, std::size_t n, int k) {
  const std::size_t at = n * kCard + FieldOffset(k);
  if (at >= file.size()) return "<missing>";
  // The length is read as unsigned, so a byte above 127 does not turn into a huge count.
  return file.substr(at + 1, static_cast<unsigned char>(file[at]));
}

void PhoneBookTest::SetUp() {
  AppTest::SetUp();
  ResetPhoneBookState();
}

void ResetPhoneBookState() {
  phonebook::phoneRecord = phonebook::PhoneRecord{};
  phonebook::phoneIndex = 0;
  phonebook::phoneCount = 0;
  phonebook::fieldRow = 1;
  phonebook::browseMode = false;
  phonebook::matchList.clear();
}

void PhoneBookTest::Cards(const std::vector<std::string>& cards) const {
  std::string all;
  for (const std::string& c : cards) all += c;
  dir.Write("HBPHONE.dat", all);
}

int PhoneBookTest::Run() { return ExitCodeOf([] { phonebook::RunPhoneBook(); }); }

// Draws the expected text over the place, compares and puts the old pixels back, so checks can
// follow one another on the same screen. All 8 rows from y down must lie on the screen. The
// drawing colour is left at `ink`.
bool PhoneBookTest::ShowsText(int x, int y, const std::string& text, int background, int ink) {
  std::uint8_t saved[8][640];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 640; ++c) saved[r][c] = plat::screen.pixels[y + r][c];
  ui::FillBox(x, y, x + 8 * static_cast<int>(text.size()) - 1, y + 7, 0, background, 1);
  ui::SetColor(ink);
  ui::OutTextXY(x, y, text);
  bool same = true;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 640; ++c) {
      // Whole rows are compared, but outside the text box nothing was drawn, so a difference can
      // only come from the text or its background. The loop does not stop early, since it also
      // restores the pixels.
      same = same && plat::screen.pixels[y + r][c] == saved[r][c];
      plat::screen.pixels[y + r][c] = saved[r][c];
    }
  return same;
}

bool PhoneBookTest::StatusShows(std::uint32_t record, std::uint32_t total) {
  return ShowsText(44, 340, "RECORD", 7) && ShowsText(120, 340, std::to_string(record), 7) &&
         ShowsText(450, 340, "TOTAL RECORDS", 7) && ShowsText(570, 340, std::to_string(total), 7);
}

}  // namespace dktest

#include <cstdio>
#include <cstdlib>
namespace dktest {
// Debugging aid: DKTEST_PPM=path writes the screen as a picture.
void DumpScreen(const char* tag) {
  const char* base = std::getenv("DKTEST_PPM");
  if (base == nullptr) return;
  const std::string path = std::string(base) + "-" + tag + ".ppm";
  FILE* f = std::fopen(path.c_str(), "wb");
  // Header of a binary PPM: width, height and highest value, followed by three bytes per pixel.
  std::fprintf(f, "P6 640 350 255\n");
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      // A pixel is an index into the palette, whose entry is an EGA colour that still has to be
      // turned into RGB.
      const std::uint32_t rgb = plat::EgaToRgb(plat::screen.palette[plat::screen.pixels[y][x]]);
      const unsigned char px[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                   static_cast<unsigned char>(rgb)};
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
}
}  // namespace dktest
