#!/usr/bin/env bash
# The alarms as the desktop sees them: the systemd user units as installed
# pass systemd-analyze verify, and dkward --alarms reaches a stand-in
# notification service on a private session bus with the summary, body,
# icon and urgency of each announcement. Usage: .ci/alarms-check.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
py=/usr/bin/python3  # Debian's, which has python3-dbusmock
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() {
  echo "alarms-check: FAIL: $*" >&2
  exit 1
}

# The units, installed into a prefix: the service's command and the man page
# it points to are checked too.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
units="$work/prefix/lib/systemd/user"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" MANPATH="$work/prefix/share/man" \
  systemd-analyze --user verify "$units/deskward-alarms.service" "$units/deskward-alarms.timer" ||
  fail "systemd-analyze verify"
grep -qx "ExecStart=$work/prefix/bin/dkward --alarms --home" "$units/deskward-alarms.service" ||
  fail "the service does not run the installed dkward"
echo "systemd-analyze verify of the units: ok"

# A planner for 2026-03-07 with 10:00 Dentist and 11:00 Standup, and a reminder.
data="$work/data"
mkdir -p "$data"
(cd "$data" && "$build/dkmake" >/dev/null)
"$py" - "$data" <<'PY'
import sys, os
d = sys.argv[1]
def name(n):
    return next(f for f in os.listdir(d) if f.lower() == n.lower())
def text(s):
    e = s.encode('cp437'); return bytes([len(e)]) + e.ljust(80, b'\0')
def note(heading, rows, width):
    h = heading.encode('cp437'); body = bytearray(1501)
    for r, t in enumerate(rows):
        t = t.encode('cp437'); body[1 + width * r:1 + width * r + len(t)] = t
    return bytes([len(h)]) + h.ljust(80, b'\0') + bytes(body)
with open(os.path.join(d, name('HDAILY.DAT')), 'r+b') as f:
    f.write(text('3/7/26') + text('') * 4 + text('Dentist') + text('Standup') + text('') * 11)
with open(os.path.join(d, name('HREMIND.DAT')), 'r+b') as f:
    f.write(note('3/7 - Rent', ['Pay Tom & Jerry'], 54))
PY

cat > "$work/notify.sh" <<EOF2
set -eu
export XDG_STATE_HOME="$work/state"
$py -m dbusmock --session -t notification_daemon -l "$work/notify.log" &
mock=\$!
for i in \$(seq 100); do
  gdbus introspect --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications >/dev/null 2>&1 && break
  sleep 0.1
done
"$build/dkward" --alarms --now 2026-03-07T08:50 --data-dir "$data"
"$build/dkward" --alarms --now 2026-03-07T09:50 --data-dir "$data"
"$build/dkward" --alarms --now 2026-03-07T09:51 --data-dir "$data"
"$build/dkward" --alarms --now 2026-03-07T11:00 --data-dir "$data"
kill \$mock
EOF2
dbus-run-session -- bash "$work/notify.sh" 2>&1 | grep -v "fd limit" || true
calls=$(grep -c ' Notify ' "$work/notify.log" || true)
[ "$calls" = 3 ] || { cat "$work/notify.log"; fail "$calls notifications, not 3"; }
# Urgency 1 is normal, 2 critical; the service reads markup, so the body
# comes escaped.
for want in '"deskward" "10:00 Dentist" ""' '"deskward" "3/7 - Rent" "Pay Tom &amp; Jerry"' \
  '"deskward" "11:00 Standup" ""'; do
  grep -F "$want" "$work/notify.log" >/dev/null || { cat "$work/notify.log"; fail "no notification $want"; }
done
grep -F '"10:00 Dentist"' "$work/notify.log" | grep -qF '"urgency": 1,' ||
  { cat "$work/notify.log"; fail "10:00 Dentist is not of normal urgency"; }
grep -F '"11:00 Standup"' "$work/notify.log" | grep -qF '"urgency": 2,' ||
  { cat "$work/notify.log"; fail "11:00 Standup, whose hour has come, is not critical"; }
rc=0
XDG_STATE_HOME="$work/state2" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$build/dkward" --alarms --now 2026-03-07T09:50 --data-dir "$data" 2>"$work/err" || rc=$?
[ "$rc" = 1 ] || fail "--alarms without a service ended with $rc, not 1"
[ "$(wc -l <"$work/err")" = 1 ] || { cat "$work/err"; fail "not one line on stderr without a service"; }
[ ! -e "$work/state2/deskward/announced" ] || fail "what no service showed was taken as announced"
echo "alarms through the session's notification service: ok"
