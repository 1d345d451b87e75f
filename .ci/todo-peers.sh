#!/usr/bin/env bash
# The to-do list through other programs: the exported VTODOs read and changed
# by python3-icalendar and taken back by dkical; khal, which keeps events
# only, takes the same file and still shows its events. Usage:
# .ci/todo-peers.sh BUILD_DIR
set -eu
. "$(dirname "$0")/lib.sh"
build=$(cd "${1:-build}" && pwd)
py=/usr/bin/python3  # Debian's, which has the packages below
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
(cd "$data" && "$build/dkmake" >/dev/null)

# Two to-dos and a day note.
"$py" - "$data" <<'PY'
import sys, os
d = sys.argv[1]
def name(n):
    return next(f for f in os.listdir(d) if f.lower() == n.lower())
def note(heading, rows, width, fields=b''):
    h = heading.encode('cp437'); body = bytearray(1501)
    for r, text in enumerate(rows):
        t = text.encode('cp437'); body[1 + width * r:1 + width * r + len(t)] = t
    body[1490:1490 + len(fields)] = fields
    return bytes([len(h)]) + h.ljust(80, b'\0') + bytes(body)
with open(os.path.join(d, name('TODO.LST')), 'r+b') as f:
    f.seek(1582)
    f.write(note('Pay rent', ['By noon'], 54, b'202603071 ') + note('Filed taxes', [], 54, b'202603013X'))
with open(os.path.join(d, name('HAPPOINT.DAT')), 'r+b') as f: f.write(note('3/7/26', ['Lunch with Ann'], 49))
PY

"$build/dkical" export --data-dir "$data" > "$work/cal.ics"
# Read by python3-icalendar, which marks the rent paid, adds a to-do and
# writes the calendar back.
"$py" - "$work/cal.ics" "$work/back.ics" <<'PY'
import sys, datetime, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = sorted((str(t['SUMMARY']), t['DUE'].dt.isoformat(), str(t['STATUS']), int(t['PRIORITY'])) for t in cal.walk('VTODO'))
want = [('Filed taxes', '2026-03-01', 'COMPLETED', 9), ('Pay rent', '2026-03-07', 'NEEDS-ACTION', 1)]
assert got == want, got
out = icalendar.Calendar()
out.add('prodid', '-//peer//EN'); out.add('version', '2.0')
for t in cal.walk('VTODO'):
    if str(t['SUMMARY']) == 'Pay rent':
        t['STATUS'] = 'COMPLETED'
        t['SUMMARY'] = 'Pay rent (paid)'
    out.add_component(t)
new = icalendar.Todo()
new.add('uid', 'new@peer'); new.add('summary', 'Renew passport'); new.add('due', datetime.date(2026, 4, 1))
new.add('priority', 5); new.add('description', 'Photos first')
out.add_component(new)
open(sys.argv[2], 'wb').write(out.to_ical())
print('python3-icalendar reads the to-dos: ok')
PY
"$build/dkical" import --data-dir "$data" "$work/back.ics" > "$work/import.txt"
for want in "added to-do: Pay rent (paid)" "added to-do: Renew passport"; do
  grep -qF "$want" "$work/import.txt" || { echo "no line $want:"; cat "$work/import.txt"; exit 1; }
done
grep -q "Filed taxes" "$work/import.txt" && { echo "a to-do already there came again"; exit 1; }
"$py" - "$data" <<'PY'
import sys, os
d = sys.argv[1]
b = open(os.path.join(d, next(f for f in os.listdir(d) if f.lower() == 'todo.lst')), 'rb').read()
recs = [b[i:i + 1582] for i in range(0, len(b), 1582)]
todo = {r[1:1 + r[0]].decode('cp437'): r[81 + 1490:81 + 1500] for r in recs[1:] if r[0]}
assert todo['Pay rent (paid)'] == b'202603071X', todo
assert todo['Renew passport'] == b'202604012 ', todo
assert recs[4][82:94] == b'Photos first', recs[4][82:94]
print('the to-dos come back into free slots: ok')
PY

khal_conf "$work/khal.conf" deskward "$work/khal-cal"
mkdir -p "$work/khal-cal"
khal -c "$work/khal.conf" import --batch "$work/cal.ics"
shown=$(khal -c "$work/khal.conf" list 2026-03-07 1d)
grep -qF "Lunch with Ann" <<<"$shown" || { echo "khal does not show the day note beside the to-dos:"; echo "$shown"; exit 1; }
echo "khal takes the export with its to-dos: ok"
