#include "platform/term/term.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/core/cp437.h"

namespace plat::term {

namespace {

bool started = false;
SCREEN* terminal = nullptr;  // kept across End for the next Start
bool colours = false;
volatile sig_atomic_t hungUp = 0;

void OnHangUp(int) { hungUp = 1; }

// The PC's colour numbers 0-7 as curses numbers them.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Box and block characters need a character set that has them: the user's
// when it is UTF-8, else C.UTF-8.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void SetAttr(std::uint8_t attr) {
  const int fg = attr & 7, bg = (attr >> 4) & 7;
  if (!colours) {
    attr_set(bg == 7 ? A_REVERSE : A_NORMAL, 0, nullptr);
    return;
  }
  const short pair = static_cast<short>(fg * 8 + bg);
  attr_t a = (attr & 8) != 0 ? A_BOLD : A_NORMAL;
  attr_set(a, pair, nullptr);
}

struct Named {
  int curses;
  BiosKey bios;
};
const Named kNamed[] = {
    {KEY_UP, {0, 72}},        {KEY_DOWN, {0, 80}},   {KEY_LEFT, {0, 75}},  {KEY_RIGHT, {0, 77}},  {KEY_HOME, {0, 71}},
    {KEY_END, {0, 79}},       {KEY_PPAGE, {0, 73}},  {KEY_NPAGE, {0, 81}}, {KEY_IC, {0, 82}},     {KEY_DC, {0, 83}},
    {KEY_BACKSPACE, {8, 14}}, {KEY_ENTER, {13, 28}}, {KEY_BTAB, {0, 15}},  {KEY_F(11), {0, 133}}, {KEY_F(12), {0, 134}},
};

bool Translate(wint_t ch, bool isKey, BiosKey& out) {
  if (isKey) {
    if (ch >= KEY_F(1) && ch <= KEY_F(10)) {
      out = {0, static_cast<std::uint8_t>(59 + ch - KEY_F(1))};
      return true;
    }
    for (const Named& n : kNamed)
      if (n.curses == static_cast<int>(ch)) {
        out = n.bios;
        return true;
      }
    return false;
  }
  switch (ch) {
    case 27:
      out = {27, 1};
      return true;
    case '\r':
    case '\n':
      out = {13, 28};
      return true;
    case 8:
    case 127:
      out = {8, 14};
      return true;
    case '\t':
      out = {9, 15};
      return true;
    default:
      break;
  }
  if (ch < 0x20) {
    out = {static_cast<std::uint8_t>(ch), 0};
    return true;
  }
  const int code = UnicodeToCp437(static_cast<char32_t>(ch));
  if (code <= 0) return false;
  out = KeyForChar(static_cast<std::uint8_t>(code));
  out.ch = static_cast<std::uint8_t>(code);
  return true;
}

}  // namespace

bool Start() {
  if (started) return true;
  if (terminal != nullptr) {
    // Back after a program that had the terminal meanwhile.
    started = true;
    clearok(curscr, TRUE);
    refresh();
    return true;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return false;
  ChooseLocale();
  terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) return false;
  started = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
    colours = true;
    for (int fg = 0; fg < 8; ++fg)
      for (int bg = 0; bg < 8; ++bg)
        if (fg * 8 + bg != 0) init_pair(static_cast<short>(fg * 8 + bg), kCursesColour[fg], kCursesColour[bg]);
  }
  // A hang-up (the window closed) and an ending signal read as Esc from then
  // on, so whatever is being edited is saved the way Esc saves it.
  struct sigaction sa {};
  sa.sa_handler = OnHangUp;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  return true;
}

void End() {
  if (!started) return;
  started = false;
  attr_set(A_NORMAL, 0, nullptr);
  endwin();
}

int Rows() { return started ? LINES : 25; }
int Cols() { return started ? COLS : 80; }

void Put(int row, int col, std::string_view cp437, std::uint8_t attr) {
  if (!started || row < 0 || row >= LINES || col < 0) return;
  std::wstring text;
  for (char c : cp437) {
    if (col + static_cast<int>(text.size()) >= COLS) break;
    text += static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  SetAttr(attr);
  mvaddnwstr(row, col, text.c_str(), static_cast<int>(text.size()));
}

void Fill(int row, int col, int width, std::uint8_t ch, std::uint8_t attr) {
  if (width > 0) Put(row, col, std::string(static_cast<std::size_t>(width), static_cast<char>(ch)), attr);
}

void Clear(std::uint8_t attr) {
  if (!started) return;
  for (int r = 0; r < LINES; ++r) Fill(r, 0, COLS, ' ', attr);
}

void Cursor(int row, int col, bool visible) {
  if (!started) return;
  curs_set(visible ? 1 : 0);
  move(row, col);
}

void Show() {
  if (started) refresh();
}

BiosKey ReadKey() {
  Show();
  while (started && hungUp == 0) {
    wint_t ch = 0;
    const int got = get_wch(&ch);
    if (got == ERR) {
      // A signal that ends nothing (a resize) reads again; anything else is
      // the end of the input, with nobody left to type.
      if (errno == EINTR && hungUp == 0) continue;
      break;
    }
    if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
      refresh();  // the grid as it stands, on the terminal's new size
      continue;
    }
    BiosKey key{};
    if (Translate(ch, got == KEY_CODE_YES, key)) return key;
  }
  hungUp = 1;
  return {27, 1};
}

void Beep() {
  if (started) beep();
}

}  // namespace plat::term
