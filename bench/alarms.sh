#!/usr/bin/env bash
# dkward --alarms as the timer runs it, over a hundred years of planners
# (36,525 days from 1 January 1980, two rows each), beside calcurse --next on
# the same rows when calcurse is installed. Whole programs, started 50 times
# each; the median and the fastest run in milliseconds.
# Usage: bench/alarms.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/calcurse" "$work/state"
(cd "$work/data" && "$build/dkmake" >/dev/null)
python3 - "$work" <<'PY'
import datetime, os, sys
work = sys.argv[1]
data = os.path.join(work, 'data')
name = next(f for f in os.listdir(data) if f.lower() == 'hdaily.dat')
def text(s):
    e = s.encode('cp437'); return bytes([len(e)]) + e.ljust(80, b'\0')
day = datetime.date(1980, 1, 1)
with open(os.path.join(data, name), 'wb') as daily, open(os.path.join(work, 'calcurse', 'apts'), 'w') as apts:
    for _ in range(36525):
        key = f"{day.month}/{day.day}/{day.year % 100:02d}"
        rows = [''] * 17
        rows[2] = 'Call the office'       # 8:00 with the first hour 6
        rows[5] = 'Lunch with ' + key    # 11:00
        daily.write(text(key) + b''.join(text(r) for r in rows))
        us = day.strftime('%m/%d/%Y')
        apts.write(f"{us} @ 08:00 -> {us} @ 09:00 |Call the office\n")
        apts.write(f"{us} @ 11:00 -> {us} @ 12:00 |Lunch with {key}\n")
        day += datetime.timedelta(days=1)
PY
sleep 2.1  # the data has stood for a while, as on a real day

time_runs() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
label, before, cmd = sys.argv[1], sys.argv[2], sys.argv[3:]
runs = []
for _ in range(50):
    if before:
        subprocess.run(before, shell=True, check=True)
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    runs.append((time.perf_counter() - t) * 1000)
runs.sort()
print(f"{label:<44} median {runs[len(runs) // 2]:6.1f} ms   fastest {runs[0]:6.1f} ms")
PY
}

export XDG_STATE_HOME="$work/state" DKWARD_HOME="$work/data"
ls -l "$work/data"/HDAILY.* | awk '{print "HDAILY.DAT: " $5 " bytes, 36525 planners"}'
time_runs "dkward --version (start-up alone)" "" "$build/dkward" --version
"$build/dkward" --alarms --print --home >/dev/null 2>&1 || true
time_runs "dkward --alarms --print (every minute)" "" "$build/dkward" --alarms --print --home
time_runs "dkward --alarms --print (planners just changed)" "touch $work/data/HDAILY.*" \
  "$build/dkward" --alarms --print --home
if command -v calcurse >/dev/null; then
  time_runs "calcurse --next" "" calcurse -D "$work/calcurse" -C "$work/calcurse" --next
  time_runs "calcurse -a (today's appointments)" "" calcurse -D "$work/calcurse" -C "$work/calcurse" -a
else
  echo "calcurse is not installed: no comparison"
fi
