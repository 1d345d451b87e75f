/*
 * Gives each test a clean world to run in and ways to drive and inspect it. One environment
 * redirects the state directory for the whole run; then, for each AppTest, the scratch directory
 * is entered as the fixture is built, before SetUp resets the back end, graphics and settings.
 * Tests queue keys and clicks ahead of the code under test, then read the result from plat::screen
 * or from files. The current directory, settings and screen are process-wide, so tests using them
 * cannot overlap in one process.
 */
#include "harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/headless/headless.h"
#include "platform/host/faults.h"
#include "state/settings.h"
#include "ui/draw.h"
#include "ui/event.h"

namespace fs = std::filesystem;

namespace dktest {

namespace {

// Rescue files of failed saves go into a directory of the test run's own,
// never into the user's state directory.
class RescuePlace : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "dktest-state-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so tmpl holds the real name only after this call.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
    setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  std::string path_;
};
::testing::Environment* const rescuePlace = ::testing::AddGlobalTestEnvironment(new RescuePlace);

}  // namespace

std::string WithoutRescueLine(const std::string& err) {
  std::string out;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    // Keeps the newline with its line; a last line without one runs to the end. "a\nWhat was typed
    // x\nb" gives "a\nb".
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    if (line.rfind("What was typed ", 0) != 0) out += line;
    at = end;
  }
  return out;
}

ScratchDir::ScratchDir() {
  previous_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "dktest-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  if (made == nullptr) std::abort();
  path_ = made;
  fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Steps out before the tree is removed; the error codes keep a failed cleanup from throwing out
  // of the destructor.
  fs::current_path(previous_, ec);
  // Undo read-only modes a test may have left so that the tree can go.
  for (auto& entry : fs::recursive_directory_iterator(path_, ec))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // The iterator yields only what lies inside path_, so the directory itself needs its own call.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(fs::path(path_) / name, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as an empty string; use Exists to tell the two apart.
std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ScratchDir::Exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

void DefaultSettings() {
  state::SettingsRecord& s = state::Settings;
  // Clears values left by an earlier test in fields not set below.
  s = state::SettingsRecord{};
  s.serialPort = 1;
  s.spareText1 = " ";
  s.backPattern = 11;
  s.backColour = 2;
  s.backPen = 0;
  s.panelFill = 7;
  s.panelText = 0;
  s.titleColour = 7;
  s.barColour = 8;
  s.alertMode = 4;
  s.phoneKind = 1;
  s.firstHour = 6;
  s.printerOption = 1;
  s.paletteTwo = 17;
  state::activePattern = 11;
}

void AppTest::SetUp() {
  plat::faults::Clear();
  plat::headless::Reset();
  ui::InitGraphics();
  ui::EventState = ui::EventRecord{};
  ui::mousePresent = 1;
  ui::clockHeld = 0;
  DefaultSettings();
}

void AppTest::TearDown() {
  plat::faults::Clear();
  ui::CloseGraphics();
}

int Pixel(int x, int y) { return plat::screen.pixels[y][x]; }

// Both corners are inclusive and nothing is clipped, so the box must lie on the surface.
int CountPixels(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (plat::screen.pixels[y][x] == colour) ++n;
  return n;
}

bool AnyPixel(int x1, int y1, int x2, int y2, int colour) {
  return CountPixels(x1, y1, x2, y2, colour) > 0;
}

bool ConsoleShows(int col, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Cells count from 1 and are 8 by 14 pixels: column 16, row 12 starts at x 120, y 154.
    const int x0 = (col - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * 14;
    const std::uint8_t* glyph = plat::kFont14[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < 14; ++r)
      for (int c = 0; c < 8; ++c)
        if (plat::screen.pixels[y0 + r][x0 + c] != ((glyph[r] & (0x80 >> c)) ? 7 : 0)) return false;
  }
  return true;
}

void Key(std::uint8_t ch, std::uint8_t scan) {
  if (scan == 0) scan = plat::KeyForChar(ch).scan;
  plat::headless::PushKey(ch, scan);
}
void Ext(std::uint8_t scan) { plat::headless::PushKey(0, scan); }
void Type(const std::string& text) { plat::headless::PushText(text); }
void Click(int x, int y, std::uint16_t buttons) { plat::headless::PushClick(buttons, x, y); }

}  // namespace dktest
