#!/usr/bin/env bash
# The exchange formats read by other programs: the exported calendar by
# python3-icalendar and khal, and the day's notifications by a stand-in
# notification service on a private session bus. Usage: .ci/exchange-peers.sh BUILD_DIR
set -eu
. "$(dirname "$0")/lib.sh"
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

khal_conf "$work/khal.conf" deskward "$work/khal-cal"
mkdir -p "$work/khal-cal"
khal -c "$work/khal.conf" import --batch "$work/cal.ics"
shown=$(khal -c "$work/khal.conf" list 2026-03-07 1d)
for want in "Lunch with Ann" "09:00-10:00 Standup" "Dentist"; do
  grep -qF "$want" <<<"$shown" || { echo "khal does not show $want:"; echo "$shown"; exit 1; }
done
echo "khal shows the exported days: ok"

# Our own export imported back, directly and after khal has stored it (one
# event a file, concatenated as `cat ~/calendar/*.ics` gives them), changes
# no byte of any data file.
sums() { (cd "$data" && md5sum HAPPOINT.* HDAILY.* HREMIND.*); }
before=$(sums)
"$build/dkical" import --data-dir "$data" "$work/cal.ics" >/dev/null
[ "$(sums)" = "$before" ] || { echo "export, import changed the data files"; exit 1; }
cat "$work"/khal-cal/*.ics > "$work/khal-all.ics"
[ "$(grep -c '^BEGIN:VCALENDAR' "$work/khal-all.ics")" -gt 1 ]
"$build/dkical" import --data-dir "$data" "$work/khal-all.ics" >/dev/null
[ "$(sums)" = "$before" ] || { echo "export, khal import, khal's files, import changed the data files"; exit 1; }
echo "export and import back, directly and through khal, byte for byte: ok"

# khal's concatenated calendar of another program's events: each one lands.
mkdir -p "$work/khal-new"
sed "s|$work/khal-cal|$work/khal-new|" "$work/khal.conf" > "$work/khal-new.conf"
khal -c "$work/khal-new.conf" new -a deskward 2026-03-20 Conference
khal -c "$work/khal-new.conf" new -a deskward 2026-03-21 10:00 11:00 Dentist
cat "$work"/khal-new/*.ics > "$work/khal-new.ics"
got=$("$build/dkical" import --data-dir "$data" "$work/khal-new.ics")
for want in "added to 3/20/26: Conference" "added to the planner of 3/21/26 at 10:00: Dentist"; do
  grep -qF "$want" <<<"$got" || { echo "khal's events did not land ($want):"; echo "$got"; exit 1; }
done
echo "khal's concatenated calendar: ok"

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

# Cards as other programs write them: khard's card with a work phone, a cell
# phone and an email (all three kept), and a vCard 2.1 card in
# quoted-printable with a soft line break and Latin-1 (decoded).
fixtures="$(cd "$(dirname "$0")/.." && pwd)/tests/data/exchange"
mkdir -p "$work/khard-new"
cp "$fixtures/work-cell-email.vcf" "$work/khard-new/"
sed "s|$work/khard-book|$work/khard-new|" "$work/khard.conf" > "$work/khard-new.conf"
khard -c "$work/khard-new.conf" show --format vcard "Erika Muster" > "$work/erika.vcf"
(cd "$data" && rm -f HBPHONE.* && "$build/dkmake" >/dev/null)
"$build/dkvcard" import --data-dir "$data" "$work/erika.vcf" | grep -qF "added Example Ltd, Erika Muster"
"$build/dkvcard" import --data-dir "$data" "$fixtures/qp21.vcf" | grep -qF "added J"
"$build/dkvcard" export --data-dir "$data" > "$work/mixed.vcf"
"$py" - "$work/mixed.vcf" <<'PY'
import sys, vobject
cards = {c.fn.value: c for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read())}
erika = cards['Erika Muster']
assert [t.value for t in erika.contents['tel']] == ['+49 30 1234'], erika.contents['tel']
assert erika.note.value.split('\n') == ['Cell: +49 170 5678', 'Email: erika@example.org'], erika.note.value
j = cards['J\u00fcrgen M\u00fcller']
assert j.adr.value.street == 'Stra\u00dfe 1' and j.adr.value.city == 'K\u00f6ln', j.adr.value
assert j.note.value.split('\n') == ['first line', 'second line'], j.note.value
print('khard card with extra phones and email, vCard 2.1 quoted-printable: ok')
PY
