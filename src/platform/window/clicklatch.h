// The window's mouse presses as the mouse driver's polls see them. A press
// and release that both fall between two polls still count once, but only
// presses made while WaitEvent waits are kept for it: a click made during a
// bare keyboard read (LineInput) or while the program was busy is not
// replayed later as a new click.
#pragma once
#include <cstdint>

namespace plat {

class ClickLatch {
 public:
  // WaitEvent starts waiting (the pointer is shown): presses from before
  // are forgotten, later ones kept.
  void Arm() {
    armed_ = true;
    buttons_ = 0;
  }
  // WaitEvent has returned (the pointer is hidden).
  void Disarm() {
    armed_ = false;
    buttons_ = 0;
  }
  // A key was taken: a press kept with it no longer stands for anything.
  void KeyTaken() { buttons_ = 0; }
  void Press(std::uint32_t buttons, int x, int y) {
    if (!armed_) return;
    buttons_ |= buttons;
    x_ = x;
    y_ = y;
  }
  // At a poll: the buttons pressed since the last poll, with the place of
  // the press; the latch is empty afterwards.
  std::uint32_t Take(int& x, int& y) {
    const std::uint32_t b = buttons_;
    if (b != 0) {
      x = x_;
      y = y_;
    }
    buttons_ = 0;
    return b;
  }

 private:
  bool armed_ = false;
  std::uint32_t buttons_ = 0;
  int x_ = 0, y_ = 0;
};

}  // namespace plat
