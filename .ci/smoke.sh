#!/usr/bin/env bash
# Smoke test of the real window: runs dkward under Xvfb, presses keys, takes
# F12 screenshots and checks them: the main screen, the DOS prompt on the text
# screen (with a full-screen terminal program), back to the main screen, Esc.
# Then the window is closed while the prompt runs a program, and the X server
# is killed while a note is typed: the note must be saved.
# Usage: .ci/smoke.sh BUILD_DIR     (needs xvfb, xdotool, python3)
set -euo pipefail

build=$(cd "${1:?usage: smoke.sh BUILD_DIR}" && pwd)
# shellcheck source=../tools/xvfb-session.sh
. "$(dirname "$0")/../tools/xvfb-session.sh"
xvfb_session "${SMOKE_DISPLAY:-99}"

# Sanitizer builds: the desktop bus library keeps a buffer to the end.
printf 'leak:libdbus-1.so\n' >"$data/lsan.supp"
export LSAN_OPTIONS="suppressions=$data/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

fail() {
  echo "smoke: FAIL: $*" >&2
  exit 1
}

xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# The PNG reader: size FILE, or pixel FILE X Y (prints "R G B"). Plain zlib, no
# imaging library.
png_tool() {
  python3 - "$@" <<'PY'
import struct, sys, zlib

def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or ctype not in (2, 6):
        sys.exit("unexpected PNG format")
    bpp = 3 if ctype == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows

w, h, bpp, rows = load(sys.argv[2])
if sys.argv[1] == "size":
    print(w, h)
elif sys.argv[1] == "count":  # count FILE R G B Y0 Y1: pixels of that colour in rows Y0-Y1
    want = bytes(int(v) for v in sys.argv[3:6])
    y0, y1 = int(sys.argv[6]), int(sys.argv[7])
    print(sum(1 for y in range(y0, y1 + 1) for x in range(w) if rows[y][x * bpp:x * bpp + 3] == want))
else:
    x, y = int(sys.argv[3]), int(sys.argv[4])
    print(*rows[y][x * bpp:x * bpp + 3])
PY
}

# ---------------------------------------------------------------------------
# check_main_screen_pixels PNG: what the main screen must show in the default colours.
check_main_screen_pixels() {
  local png=$1
  [[ "$(png_tool size "$png")" == "640 350" ]] || fail "screenshot is not 640x350"
  [[ "$(png_tool pixel "$png" 300 5)" == "170 170 170" ]] || fail "title bar is not grey"
  [[ "$(png_tool pixel "$png" 320 343)" == "170 170 170" ]] || fail "bottom bar is not grey"
  # The work area: the close dot grid in palette entry 2 (EGA colour 17) on black.
  [[ "$(png_tool pixel "$png" 0 40)" == "0 85 170" ]] || fail "work area dot at (0,40) is not the configured blue"
  [[ "$(png_tool pixel "$png" 1 40)" == "0 0 0" ]] || fail "work area between dots is not black"
  [[ "$(png_tool pixel "$png" 2 42)" == "0 85 170" ]] || fail "work area dot at (2,42) is not the configured blue"
  # The button bar in dark grey right of the last button, a button face in light grey.
  [[ "$(png_tool pixel "$png" 639 20)" == "85 85 85" ]] || fail "button bar is not dark grey"
  [[ "$(png_tool pixel "$png" 76 25)" == "85 85 85" ]] || fail "button bar between buttons is not dark grey"
  [[ "$(png_tool pixel "$png" 50 29)" == "170 170 170" ]] || fail "button face is not light grey"  # below the caption
  # The black rows between the bar and the work area.
  [[ "$(png_tool pixel "$png" 300 36)" == "0 0 0" ]] || fail "row 36 is not black"
}
# ---------------------------------------------------------------------------

# screenshot: F12, then the path of the new PNG.
shots=0
screenshot() {
  local before png=""
  before=$(ls "$data"/dkward-*.png 2>/dev/null | wc -l)
  xdotool key F12
  for _ in $(seq 50); do
    if [[ $(ls "$data"/dkward-*.png 2>/dev/null | wc -l) -gt $before ]]; then
      png=$(ls -t "$data"/dkward-*.png | head -n 1)
      break
    fi
    sleep 0.1
  done
  [[ -n "$png" ]] || fail "F12 saved no screenshot"
  sleep 0.2  # let the write finish
  shots=$((shots + 1))
  mv "$png" "$data/shot-$shots.png"
  echo "$data/shot-$shots.png"
}

wait_file() {  # wait_file NAME WHAT
  for _ in $(seq 100); do
    [[ -s "$data/$1" ]] && return 0
    sleep 0.1
  done
  cat "$data/dkward.out" >&2
  fail "$2"
}

# wait_exit: rc := the exit code of dkward once it has ended (empty after 10 s).
wait_exit() {
  rc=""
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      set +e
      wait "$app_pid"
      rc=$?
      set -e
      return
    fi
    sleep 0.1
  done
}

cd "$data"
export COMSPEC=/bin/sh PS1='C> '
"$build/dkward" >"$data/dkward.out" 2>&1 &
app_pid=$!

wid=$(timeout 20 xdotool search --sync --name "Deskward Plus 1.6" | head -n 1) ||
  fail "no window appeared"
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 0.5

# SMOKE_REDRAW=0 leaves out the redraw key, so that a start held at a message
# (such as help pages not found) is not taken past it.
if [[ "${SMOKE_REDRAW:-1}" != 0 ]]; then
  xdotool key F10
fi
sleep 0.3
check_main_screen_pixels "$(screenshot)"

# Full screen without a window manager covers the display, and comes back.
geometry() { xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}'; }
windowed=$(geometry)
xdotool key alt+Return
sleep 0.5
display_size=$(xdotool getdisplaygeometry | tr ' ' x)
[[ "$(geometry)" == "$display_size" ]] || fail "full screen is $(geometry), not the display's $display_size"
check_main_screen_pixels "$(screenshot)"
xdotool key alt+Return
sleep 0.5
[[ "$(geometry)" == "$windowed" ]] || fail "back from full screen at $(geometry), not $windowed"

# The DOS prompt from the second bar: a shell on the text screen.
xdotool key m
sleep 0.3
xdotool key d
sleep 0.5
xdotool type --delay 20 'echo typed > prompt.txt'
xdotool key Return
wait_file prompt.txt "keys typed in the window did not reach the DOS prompt"
png=$(screenshot)
[[ "$(png_tool count "$png" 170 170 170 0 13)" -gt 20 ]] || fail "no prompt on the text screen's first row"
[[ "$(png_tool pixel "$png" 300 5)" == "0 0 0" ]] || fail "the text screen shows the main screen"
# A full-screen terminal program draws its screen and answers keys.
xdotool type --delay 20 'less /etc/os-release; echo quit > less.txt'
xdotool key Return
sleep 1
png=$(screenshot)
[[ "$(png_tool count "$png" 170 170 170 0 300)" -gt 500 ]] || fail "less drew nothing"
xdotool key q
wait_file less.txt "less did not answer q"
# Keys with their modifiers reach a program that reads the terminal raw, as
# xterm sends them: Alt+., Shift+Up, Ctrl+Space, Alt+Backspace, Ctrl+Alt+a, x.
xdotool type --delay 20 "stty raw -echo; head -c 14 | od -An -tx1 > raw.txt; stty sane"
xdotool key Return
sleep 0.5
xdotool key alt+period shift+Up ctrl+space alt+BackSpace ctrl+alt+a x
wait_file raw.txt "the raw reader got no keys"
sleep 0.2
raw=$(tr -s ' \n' ' ' <"$data/raw.txt")
[[ "$raw" == " 1b 2e 1b 5b 31 3b 32 41 00 1b 7f 1b 01 78 " ]] || fail "the raw reader got:$raw"
xdotool type --delay 20 'exit'
xdotool key Return
sleep 0.5
check_main_screen_pixels "$(screenshot)"

xdotool key Escape
wait_exit
[[ -n "$rc" ]] || fail "dkward did not end after Esc"
app_pid=""
if [[ "$rc" != 0 ]]; then
  cat "$data/dkward.out" >&2
  fail "dkward exit code $rc"
fi

# Closing the window while the DOS prompt runs a program that never ends
# hangs the prompt up, and dkward ends as Esc would.
close_window() {  # close_window WID: what a window manager sends for the close button
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", Message), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
}
"$build/dkward" >"$data/dkward.out" 2>&1 &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "Deskward Plus 1.6" | head -n 1) || fail "no window for the close"
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 0.5
xdotool key m
sleep 0.3
xdotool key d
sleep 0.5
xdotool type --delay 20 'echo $$ > shell.pid; sleep 1000'
xdotool key Return
wait_file shell.pid "the prompt did not start the program"
close_window "$wid"
wait_exit
[[ "$rc" == 0 ]] || { cat "$data/dkward.out" >&2; fail "dkward did not end after the close (${rc:-still running})"; }
app_pid=""
! kill -0 "$(cat "$data/shell.pid")" 2>/dev/null || fail "the prompt was not hung up"

# The display goes while a note is typed: the note is saved on the way out.
Xvfb :$((${SMOKE_DISPLAY:-99} + 1)) -screen 0 1024x768x24 -nolisten tcp >"$data/xvfb2.log" 2>&1 &
lost_pid=$!
export DISPLAY=":$((${SMOKE_DISPLAY:-99} + 1))"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$build/dkward" >"$data/dkward.out" 2>&1 &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "Deskward Plus 1.6" | head -n 1) || fail "no second window"
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 0.5
xdotool key n
sleep 0.3
xdotool key u
sleep 0.3
xdotool type --delay 20 'KEPT'
sleep 0.3
kill "$lost_pid"
wait_exit
[[ "$rc" == 0 ]] || { cat "$data/dkward.out" "$data/Hnote.dat" | strings >&2; fail "dkward did not end cleanly without its display (${rc:-still running})"; }
app_pid=""
grep -q "display was lost" "$data/dkward.out" || fail "no word on the lost display"
grep -aq KEPT "$data/Hnote.dat" || fail "the note typed was lost with the display"
echo "smoke: ok"
