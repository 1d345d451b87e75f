// Phone-book test fixture: cards built byte by byte, HBPHONE.dat written and
// read back, the applet run from a script, and text looked up on the screen.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace dktest {

constexpr std::size_t kCard = 1196;

// Offset of field k (1-16) in a card, and its capacity.
std::size_t FieldOffset(int k);
int FieldCapacity(int k);
// A card with the given fields (k -> text), every other byte zero.
std::string Card(const std::map<int, std::string>& fields);
// The value of field k of card n in a file image.
std::string FieldOf(const std::string& file, std::size_t n, int k);

void DumpScreen(const char* tag);

// The phone book's program state as at the start.
void ResetPhoneBookState();

class PhoneBookTest : public AppTest {
 protected:
  void SetUp() override;
  void Cards(const std::vector<std::string>& cards) const;
  std::string File() const { return dir.Read("HBPHONE.dat"); }
  // Runs the applet on the keys scripted so far; the exit code, -1 on return.
  static int Run();
  // The 8x8 text drawn in colour `ink` at (x, y) is what the screen shows
  // there, against the given background.
  static bool ShowsText(int x, int y, const std::string& text, int background, int ink = 0);
  // What the status line shows: "   RECORD " n ... "TOTAL RECORDS" m.
  static bool StatusShows(std::uint32_t record, std::uint32_t total);
};

}  // namespace dktest
