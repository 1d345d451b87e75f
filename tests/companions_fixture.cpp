/*
 * Sets up the fixed surroundings in which the companion programs run, and reads their text screen
 * back. SetUp puts the environment in place before it reloads the configuration, so the settings
 * in force are the test's own. Screens are copied during a run; Shot fetches a copy afterwards,
 * and the row and attribute lookups search it.
 */
#include "companions_fixture.h"

#include "platform/host/settings.h"
#include "ui/progswitch.h"

namespace dktest {

void CompanionTest::SetUp() {
  AppTest::SetUp();
  env.Set("PATH", "/usr/bin:/bin");
  env.Set("DKWARD_PLATFORM_CONF", dir.path() + "/none.conf");
  env.Set("DKWARD_DATE", "1994-03-09");
  env.Set("DKWARD_PROGRAM_DIR", DK_BUILD_DIR);
  plat::ReloadConfig();
}

void CompanionTest::TearDown() {
  AppTest::TearDown();
  plat::ReloadConfig();
}

void CompanionTest::Run(const std::string& name, const std::string& tail) { ui::SwitchToProgram(name, tail); }

std::string CompanionTest::Screen::Row(int r) const {
  std::string row;
  for (int c = 0; c < plat::text::kCols; ++c)
    row += static_cast<char>(cells[static_cast<std::size_t>(r * plat::text::kCols + c)].ch);
  return row;
}

int CompanionTest::Screen::RowOf(const std::string& text) const {
  // An index past the last copy gives a Screen without cells, and Row would read outside it; the
  // check for empty makes such a lookup end in -1.
  for (int r = 0; r < plat::text::kRows && !cells.empty(); ++r)
    if (Row(r).find(text) != std::string::npos) return r;
  return -1;
}

int CompanionTest::Screen::AttrOf(const std::string& text) const {
  const int r = RowOf(text);
  if (r < 0) return -1;
  const auto c = Row(r).find(text);
  return cells[static_cast<std::size_t>(r * plat::text::kCols) + c].attr;
}

CompanionTest::Screen CompanionTest::Shot(std::size_t i) {
  const auto& shots = plat::headless::TextSnapshots();
  return Screen{i < shots.size() ? shots[i] : std::vector<plat::text::Cell>{}};
}

void CompanionTest::NoteFile(const std::string& name, int count) {
  dir.Write(name, std::string(static_cast<std::size_t>(count) * 1582, '\0'));
}

}  // namespace dktest
