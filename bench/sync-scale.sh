#!/usr/bin/env bash
# The sync at scale: 100 years of calendar (36,525 day notes, 36,525
# planners of three rows, 15 reminders) and 100,000 cards, against empty
# vdirs. Wall time and peak resident memory of the first sync, of a sync
# with nothing changed, and of one with one change on each side; then
# vdirsyncer's own time over the same vdirs (paired with a second vdir of
# the same items) for comparison.
# Usage: bench/sync-scale.sh BUILD_DIR   (needs vdirsyncer; about 1.5 GB of disk)
set -euo pipefail
build=$(cd "${1:?usage: sync-scale.sh BUILD_DIR}" && pwd)
py=/usr/bin/python3
work=$(mktemp -d)
# SYNC_BENCH_KEEP=1 keeps the files for a closer look.
if [ -z "${SYNC_BENCH_KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "files in $work"; fi
data="$work/data"
mkdir -p "$data" "$work/cal" "$work/cards"
(cd "$data" && "$build/dkmake" >/dev/null)

"$py" - "$data" <<'PY'
import datetime, os, sys
d = sys.argv[1]
def name(n):
    return next(f for f in os.listdir(d) if f.lower() == n.lower())
def text(s, width=80):
    e = s.encode('cp437'); return bytes([len(e)]) + e.ljust(width, b'\0')
def note(heading, rows, width):
    body = bytearray(1501)
    for r, t in enumerate(rows):
        t = t.encode('cp437'); body[1 + width * r:1 + width * r + len(t)] = t
    return text(heading) + bytes(body)
day, notes, daily = datetime.date(1980, 1, 1), [], []
for i in range(36525):
    key = f'{day.month}/{day.day}/{str(day.year)[2:]}'
    notes.append(note(key, [f'Meeting about the plans for {key},', 'bring the papers.'], 49))
    rows = [''] * 17
    rows[2], rows[5], rows[9] = 'Call the office', f'Lunch with {key}', 'Gym'
    daily.append(text(key) + b''.join(text(r) for r in rows))
    day += datetime.timedelta(days=1)
open(os.path.join(d, name('HAPPOINT.DAT')), 'wb').write(b''.join(notes))
open(os.path.join(d, name('HDAILY.DAT')), 'wb').write(b''.join(daily))
open(os.path.join(d, name('HREMIND.DAT')), 'wb').write(
    b''.join(note(f'{m}/{m + 10} - Reminder {m}', ['Once a year'], 54) for m in range(1, 16)))
cards = []
for i in range(100000):
    f = [('Consolidated Widgets ' if i % 2 == 0 else 'Acme Tools ') + str(i), f'Contact {i}', 'Buyer',
         f'555-{1000 + i % 9000}', '', f'{i % 997} Main Street', 'Springfield', '', '',
         'Met at the trade fair; prefers calls in the morning.', f'Account {i}', '', '', '', '', '']
    cards.append(b''.join(text(v, 80 if k < 6 else 70) for k, v in enumerate(f)))  # fields 1-6 are wide
open(os.path.join(d, name('HBPHONE.dat')), 'wb').write(b''.join(cards))
PY

measure() {  # LABEL COMMAND...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  read -r secs kb <"$work/time"
  printf '%-58s %7.2f s %7d MB   %s\n' "$label" "$secs" $((kb / 1024)) "$(tail -1 "$work/out")"
}
cd "$data"
export DKWARD_PLATFORM_CONF=/nonexistent
measure "calendar, first sync into an empty vdir" "$build/dkical" sync "$work/cal"
measure "calendar, nothing changed" "$build/dkical" sync "$work/cal"
measure "cards, first sync into an empty vdir" "$build/dkvcard" sync "$work/cards"
measure "cards, nothing changed" "$build/dkvcard" sync "$work/cards"

# One change on each side: a day note here, another day's event there; a card each.
"$py" - "$data" "$work" <<'PY'
import os, sys
d, w = sys.argv[1], sys.argv[2]
def name(n):
    return next(f for f in os.listdir(d) if f.lower() == n.lower())
with open(os.path.join(d, name('HAPPOINT.DAT')), 'r+b') as f:
    f.seek(20000 * 1582 + 81 + 1); f.write(b'Changed here')
with open(os.path.join(d, name('HBPHONE.dat')), 'r+b') as f:
    f.seek(50000 * 1196 + 3 * 81 + 1); f.write(b'555-0000')
cal = os.path.join(w, 'cal', next(f for f in os.listdir(os.path.join(w, 'cal')) if f.startswith('happoint-30000-')))
t = open(cal).read().replace('SUMMARY:Meeting', 'SUMMARY:Changed there', 1)
open(cal, 'w').write(t)
card = os.path.join(w, 'cards', 'hbphone-70000@deskward.vcf')
t = open(card).read().replace('FN:Contact 70000', 'FN:Changed there')
open(card, 'w').write(t)
PY
measure "calendar, one change on each side" "$build/dkical" sync "$work/cal"
measure "cards, one change on each side" "$build/dkvcard" sync "$work/cards"
measure "calendar, nothing changed (again)" "$build/dkical" sync "$work/cal"
measure "cards, nothing changed (again)" "$build/dkvcard" sync "$work/cards"

# vdirsyncer over the same vdirs, paired with a second vdir of each.
mkdir -p "$work/cal2" "$work/cards2"
cat >"$work/vdirsyncer.conf" <<EOF
[general]
status_path = "$work/status/"
[pair cal]
a = "cal_a"
b = "cal_b"
collections = null
[storage cal_a]
type = "filesystem"
path = "$work/cal/"
fileext = ".ics"
[storage cal_b]
type = "filesystem"
path = "$work/cal2/"
fileext = ".ics"
[pair cards]
a = "cards_a"
b = "cards_b"
collections = null
[storage cards_a]
type = "filesystem"
path = "$work/cards/"
fileext = ".vcf"
[storage cards_b]
type = "filesystem"
path = "$work/cards2/"
fileext = ".vcf"
EOF
vds=(timeout 3600 vdirsyncer -c "$work/vdirsyncer.conf")
"${vds[@]}" discover >/dev/null 2>&1
measure "vdirsyncer, calendar, first sync into an empty vdir" "${vds[@]}" sync cal
measure "vdirsyncer, calendar, nothing changed" "${vds[@]}" sync cal
measure "vdirsyncer, cards, first sync into an empty vdir" "${vds[@]}" sync cards
measure "vdirsyncer, cards, nothing changed" "${vds[@]}" sync cards
