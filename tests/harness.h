// Shared test fixture: a fresh headless back end and program state, and a
// scratch data directory that is the current directory while the test runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dktest {

// Makes a new empty directory under the system's temp directory, enters it,
// and leaves (removing it) when the test ends.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// Resets the headless back end, enters graphics, sets default settings values.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScratchDir dir;
};

// The colour of surface pixel (x, y).
int Pixel(int x, int y);
// True when any pixel of the box has the colour.
bool AnyPixel(int x1, int y1, int x2, int y2, int colour);
// Number of pixels of that colour in the box.
int CountPixels(int x1, int y1, int x2, int y2, int colour);
// True when console cell (col, row) shows the text's characters from there on,
// colour 7 on 0, exactly as the 8x14 glyphs draw them.
bool ConsoleShows(int col, int row, const std::string& text);
// Sets Settings to the values of the default configuration file.
void DefaultSettings();
// Keys for scripts.
void Key(std::uint8_t ch, std::uint8_t scan = 0);   // scan 0: from the US layout
void Ext(std::uint8_t scan);                        // a key without a character code
void Type(const std::string& text);
void Click(int x, int y, std::uint16_t buttons = 1);

// Standard error without the line a run-time error report adds about the
// rescue file of a failed save (the rescue tests look at that line).
std::string WithoutRescueLine(const std::string& err);

// Runs f and returns the exit code it ended with, or -1 when it returned.
template <typename F>
int ExitCodeOf(F&& f);

}  // namespace dktest

#include "platform/core/exitcode.h"

template <typename F>
int dktest::ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const plat::ExitRequest& r) {
    return r.code;
  }
  return -1;
}
