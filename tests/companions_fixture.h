// The companion programs run for real on the headless text screen, from the
// build directory, with a fixed today.
#pragma once
#include <string>
#include <vector>

#include "envguard.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "platform/text/textscreen.h"

namespace dktest {

class CompanionTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the program (its DOS name) through the program switch.
  void Run(const std::string& name, const std::string& tail = "");
  // Keys for the program, each after its screen shows `after`.
  void Wait(const std::string& text) { plat::headless::WaitForText(text); }
  void Type(const std::string& text) { plat::headless::TypeOnTextScreen(text); }
  void Scan(std::uint8_t scan) { plat::headless::KeyOnTextScreen(0, scan); }
  void Esc() { plat::headless::KeyOnTextScreen(27, 1); }
  // A copy of the screen as it is when the script gets here, read after the
  // run with Shot(i) (the i-th copy).
  void Snap() { plat::headless::SnapshotTextScreen(); }
  struct Screen {
    std::vector<plat::text::Cell> cells;
    std::string Row(int r) const;
    // The row that holds `text`, -1 when none does.
    int RowOf(const std::string& text) const;
    bool Shows(const std::string& text) const { return RowOf(text) >= 0; }
    // The attribute of the first cell of `text`, -1 when it is not there.
    int AttrOf(const std::string& text) const;
  };
  static Screen Shot(std::size_t i);
  // A file of `count` empty note records.
  void NoteFile(const std::string& name, int count);
  EnvGuard env;
};

}  // namespace dktest
