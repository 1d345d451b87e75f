#!/usr/bin/env bash
# The exchange formats read by other programs: the exported calendar by
# python3-icalendar and khal, and the day's notifications by a stand-in
# notification service on a private session bus. Usage: .ci/exchange-peers.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
py=/usr/bin/python3  # Debian's, which has the packages below
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
(cd "$data" && "$build/dkmake" >/dev/null)

# A day note, a planner row and a reminder for 2026-03-07.
"$py" - "$data" <<'PY'
import sys, os
d = sys.argv[1]
def name(n):
    return next(f for f in os.listdir(d) if f.lower() == n.lower())
def note(heading, rows, width):
    h = heading.encode('cp437'); body = bytearray(1501)
    for r, text in enumerate(rows):
        t = text.encode('cp437'); body[1 + width * r:1 + width * r + len(t)] = t
    return bytes([len(h)]) + h.ljust(80, b'\0') + bytes(body)
def text(s):
    e = s.encode('cp437'); return bytes([len(e)]) + e.ljust(80, b'\0')
with open(os.path.join(d, name('HAPPOINT.DAT')), 'r+b') as f: f.write(note('3/7/26', ['Lunch with Ann', 'at noon & caf\u00e9 <3'], 49))
with open(os.path.join(d, name('HREMIND.DAT')), 'r+b') as f: f.write(note('3/7 - Dentist', ['Bring the card'], 54))
with open(os.path.join(d, name('HDAILY.DAT')), 'r+b') as f:
    f.write(text('3/7/26') + text('') * 3 + text('Standup') + text('') * 13)
PY

"$build/dkical" export --data-dir "$data" > "$work/cal.ics"
"$py" - "$work/cal.ics" <<'PY'
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = sorted((str(e['SUMMARY']), str(e['DTSTART'].dt)) for e in cal.walk('VEVENT'))
want = sorted([('Lunch with Ann', '2026-03-07'), ('Standup', '2026-03-07 09:00:00'), ('Dentist', '2026-03-07')])
assert got == want, got
print('python3-icalendar reads the export: ok')
PY

cat > "$work/khal.conf" <<EOF2
[calendars]
[[deskward]]
path = $work/khal-cal
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
EOF2
mkdir -p "$work/khal-cal"
khal -c "$work/khal.conf" import --batch "$work/cal.ics"
shown=$(khal -c "$work/khal.conf" list 2026-03-07 1d)
for want in "Lunch with Ann" "09:00-10:00 Standup" "Dentist"; do
  grep -qF "$want" <<<"$shown" || { echo "khal does not show $want:"; echo "$shown"; exit 1; }
done
echo "khal shows the exported days: ok"

# An import from another program's file, twice: the second changes nothing.
cat > "$work/other.ics" <<'EOF2'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//other//EN
BEGIN:VEVENT
UID:x1@example.org
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260309
SUMMARY:Board meeting
END:VEVENT
END:VCALENDAR
EOF2
"$build/dkical" import --data-dir "$data" "$work/other.ics" | grep -qF "added to 3/9/26: Board meeting"
before=$(md5sum "$data"/HAPPOINT.* | cut -d' ' -f1)
"$build/dkical" import --data-dir "$data" "$work/other.ics" >/dev/null
[ "$(md5sum "$data"/HAPPOINT.* | cut -d' ' -f1)" = "$before" ] || { echo "a second import changed the notes"; exit 1; }
echo "import, twice: ok"

# Notifications against a stand-in service on a private bus.
cat > "$work/notify.sh" <<EOF2
set -eu
$py -m dbusmock --session -t notification_daemon -l "$work/notify.log" &
mock=\$!
for i in \$(seq 100); do
  gdbus introspect --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications >/dev/null 2>&1 && break
  sleep 0.1
done
"$build/dkward" --today --notify --date 2026-03-07 --data-dir "$data"
kill \$mock
EOF2
dbus-run-session -- bash "$work/notify.sh" 2>&1 | grep -v "fd limit" || true
# The service reads markup (as most desktops' do), so the body comes escaped.
for want in 'at noon &amp; caf' '"Reminder" "3/7 - Dentist' '"Appointment" "Lunch with Ann' '"Daily planner" "09:00  Standup"'; do
  grep -qF "$want" "$work/notify.log" || { echo "no notification $want:"; cat "$work/notify.log"; exit 1; }
done
rc=0
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$build/dkward" --today --notify --data-dir "$data" 2>/dev/null || rc=$?
[ "$rc" = 1 ] || { echo "--notify without a service ended with $rc, not 1"; exit 1; }
echo "notifications through the session's service: ok"

# The phone book through python3-vobject and khard and back.
"$py" - "$data" <<'PY'
import sys, os
d = sys.argv[1]
def text(s, cap):
    e = s.encode('cp437'); return bytes([len(e)]) + e.ljust(cap, b'\0')
def card(fields):
    fields = fields + [''] * (16 - len(fields))
    return b''.join(text(f, 80 if i < 6 else 70) for i, f in enumerate(fields))
name = next(f for f in os.listdir(d) if f.lower() == 'hbphone.dat')
with open(os.path.join(d, name), 'wb') as f:
    f.write(card(['Acme; Inc.', 'Jane Doe', 'CEO', '555-1234', '555-9999', '1 Main St', 'Springfield', 'IL', '62701', 'a note'])
            + card([]) + card(['B\u00e4ckerei', 'Hans', '', '555-7']))
PY
cp "$data"/HBPHONE.* "$work/book-before"
"$build/dkvcard" export --data-dir "$data" > "$work/cards.vcf"
"$py" - "$work/cards.vcf" <<'PY'
import sys, vobject
cards = list(vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))
got = sorted((c.fn.value, c.org.value[0], [t.value for t in c.contents.get('tel', [])]) for c in cards)
want = [('Hans', 'B\u00e4ckerei', ['555-7']), ('Jane Doe', 'Acme; Inc.', ['555-1234', '555-9999'])]
assert got == want, got
print('python3-vobject reads the export: ok')
PY
mkdir -p "$work/khard-book"
awk -v dir="$work/khard-book" '/^BEGIN:VCARD/{n++; f=sprintf("%s/card%d.vcf", dir, n)} {print > f}' "$work/cards.vcf"
cat > "$work/khard.conf" <<EOF2
[addressbooks]
[[deskward]]
path = $work/khard-book
[general]
editor = /bin/true
merge_editor = /bin/true
EOF2
phones=$(khard -c "$work/khard.conf" phone)
for want in "Jane Doe" "555-1234" "555-9999" "Hans" "555-7"; do
  grep -qF "$want" <<<"$phones" || { echo "khard does not list $want:"; echo "$phones"; exit 1; }
done
(cd "$data" && "$build/dkmake" >/dev/null; rm -f HBPHONE.*; "$build/dkmake" >/dev/null)
cat "$work"/khard-book/*.vcf > "$work/back.vcf"
"$build/dkvcard" import --data-dir "$data" "$work/back.vcf" >/dev/null
"$py" - "$work/book-before" "$data" <<'PY'
import sys, os
before = open(sys.argv[1], 'rb').read()
d = sys.argv[2]
after = open(os.path.join(d, next(f for f in os.listdir(d) if f.lower() == 'hbphone.dat')), 'rb').read()
recs = lambda b: sorted(b[i:i + 1196] for i in range(0, len(b), 1196) if b[i] or b[i + 81])
assert recs(before) == recs(after), 'the cards came back changed'
print('khard and back, byte for byte: ok')
PY
