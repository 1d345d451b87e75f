// A program on the text screen: a pseudo-terminal of 80x25, libvterm as the
// terminal, the back end's window (or script) as its screen and keyboard.
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <string>

#include "platform/core/backend_impl.h"
#include "platform/core/cp437.h"
#include "platform/core/surface.h"
#include "platform/text/pty.h"
#include "platform/text/textscreen_impl.h"
#include "platform/text/textscreen_keys.h"

namespace plat::text {

namespace {

// What the terminal says it is.
constexpr const char* kTermName = "xterm";
// After a hang-up, a program that goes on is asked to end, then ended.
constexpr int kTermAfterMs = 3000;
constexpr int kKillAfterMs = 6000;
constexpr int kKillWaitMs = 2000;
// Where the host cannot tell when a child ends, it is asked this often.
constexpr int kExitPollMs = 50;

// The terminal's colour numbers are in the order black, red, green, yellow,
// blue, magenta, cyan, white; the PC's in black, blue, green, cyan, red,
// magenta, brown, grey.
constexpr std::uint8_t kAnsiToPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = EgaToRgb(kEgaDefaultPalette[i]);
    const long dr = static_cast<long>(c >> 16 & 255) - r, dg = static_cast<long>(c >> 8 & 255) - g,
               db = static_cast<long>(c & 255) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
  }
  return static_cast<std::uint8_t>(best);
}

class Terminal {
 public:
  PtyChild child;
  VTerm* vt = nullptr;
  VTermScreen* vs = nullptr;
  std::string pending;  // keyboard bytes not yet taken by the pty
  bool damaged = true;

  Terminal() {
    vt = vterm_new(kRows, kCols);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &Terminal::Output, this);
    vs = vterm_obtain_screen(vt);
    static const VTermScreenCallbacks callbacks = {
        &Terminal::Damage, nullptr, &Terminal::MoveCursor, &Terminal::SetProp,
        nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(vs, &callbacks, this);
    vterm_screen_enable_altscreen(vs, 1);
    vterm_screen_reset(vs, 1);
  }
  ~Terminal() {
    ClosePty(child);
    vterm_free(vt);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  static void Output(const char* s, size_t len, void* user) {
    static_cast<Terminal*>(user)->pending.append(s, len);
  }
  static int Damage(VTermRect, void* user) {
    static_cast<Terminal*>(user)->damaged = true;
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
    SetCursor(pos.row, pos.col, visible != 0);
    static_cast<Terminal*>(user)->damaged = true;
    return 1;
  }
  static int SetProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      SetCursor(CursorRow(), CursorCol(), value->boolean != 0);
      static_cast<Terminal*>(user)->damaged = true;
    }
    return 1;
  }

  std::uint8_t PcColour(VTermColor c, bool foreground) const {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return foreground ? 7 : 0;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return kAnsiToPc[c.indexed.idx];
    vterm_screen_convert_color_to_rgb(vs, &c);
    return Nearest(c.rgb.red, c.rgb.green, c.rgb.blue);
  }

  // The terminal's screen into the text screen's cells.
  void Publish() {
    vterm_screen_flush_damage(vs);
    if (!damaged) return;
    damaged = false;
    for (int r = 0; r < kRows; ++r) {
      for (int col = 0; col < kCols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(vs, VTermPos{r, col}, &cell);
        std::uint8_t fg = PcColour(cell.fg, true), bg = PcColour(cell.bg, false);
        if (cell.attrs.bold && fg < 8) fg = static_cast<std::uint8_t>(fg + 8);
        if (cell.attrs.reverse) std::swap(fg, bg);
        int code = ' ';
        const uint32_t u = cell.chars[0];
        if (u != 0 && u != 0xFFFFFFFFu) code = UnicodeToCp437(static_cast<char32_t>(u));
        if (code < 0) code = '?';
        SetCell(r, col, Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(bg << 4 | fg)});
      }
    }
    Touch();
  }

  // Everything the child has written so far, into the terminal.
  void ReadOutput() {
    if (child.master < 0) return;
    char buf[4096];
    for (;;) {
      const ssize_t n = read(child.master, buf, sizeof buf);
      if (n > 0) {
        vterm_input_write(vt, buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return;  // nothing more now (EAGAIN), or the pty is gone (EIO)
    }
  }

  void WriteKeys() {
    while (!pending.empty() && child.master >= 0) {
      const ssize_t n = write(child.master, pending.data(), pending.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the pty is full: the rest goes at the next pass
      pending.erase(0, static_cast<std::size_t>(n));
    }
  }
};

void SetVar(std::vector<std::string>& env, const std::string& name, const char* value) {
  const std::string prefix = name + "=";
  for (auto it = env.begin(); it != env.end(); ++it) {
    if (it->compare(0, prefix.size(), prefix) != 0) continue;
    if (value == nullptr) {
      env.erase(it);
    } else {
      *it = prefix + value;
    }
    return;
  }
  if (value != nullptr) env.push_back(prefix + value);
}

}  // namespace

int RunOnTextScreen(const std::string& file, const std::vector<std::string>& args,
                    std::vector<std::string> env) {
  SetVar(env, "TERM", kTermName);
  SetVar(env, "COLUMNS", nullptr);  // the pty has the size
  SetVar(env, "LINES", nullptr);
  Backend& backend = ActiveBackend();
  Terminal t;
  const int err = SpawnOnPty(file, args, env, kRows, kCols, t.child);
  if (err != 0) return err;
  std::int64_t hungUpAt = -1;
  bool termSent = false, killSent = false;
  for (;;) {
    t.ReadOutput();
    t.Publish();
    if (PtyChildEnded(t.child)) {
      t.ReadOutput();
      t.Publish();
      // After a close the wait goes on until every process of the child's
      // session has gone: a job that ignores the hang-up is ended too.
      // A process the kill cannot end at once is not waited for long.
      if (hungUpAt < 0 || !SessionLives(t.child)) break;
      if (killSent && HostMonotonicMs() - hungUpAt >= kKillAfterMs + kKillWaitMs) break;
    }
    TermKey key{};
    while (backend.TextScreenKey(key)) SendKey(t.vt, key, t.pending);
    t.WriteKeys();
    if (backend.QuitRequested() && hungUpAt < 0) {
      HangUp(t.child);
      hungUpAt = HostMonotonicMs();
    }
    int timeout = t.child.pidfd < 0 ? kExitPollMs : -1;
    if (hungUpAt >= 0) {
      const std::int64_t since = HostMonotonicMs() - hungUpAt;
      if (since >= kTermAfterMs && !termSent) SignalSession(t.child, SIGTERM), termSent = true;
      if (since >= kKillAfterMs && !killSent) SignalSession(t.child, SIGKILL), killSent = true;
      timeout = kExitPollMs;
    }
    int fds[2];
    int n = 0;
    if (t.child.master >= 0) fds[n++] = t.child.master;
    if (t.child.pidfd >= 0) fds[n++] = t.child.pidfd;
    backend.TextScreenWait(fds, n, timeout);
  }
  return 0;
}

}  // namespace plat::text
