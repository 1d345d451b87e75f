#!/usr/bin/env bash
# The footprint of dkward idle on its main screen under Xvfb: threads,
# resident memory, wake-ups and CPU time over N seconds (default 60), then
# the frame benchmarks at twice the size in the same display.
# Usage: bench/footprint.sh BUILD_DIR [SECONDS]   (needs xvfb, xdotool)
set -euo pipefail

build=$(cd "${1:?usage: footprint.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
# shellcheck source=../tools/xvfb-session.sh
. "$(dirname "$0")/../tools/xvfb-session.sh"
xvfb_session "${FOOTPRINT_DISPLAY:-96}"

# Context switches of every thread of a process: each one is a wake-up.
switches() {
  local total=0 n
  for f in /proc/"$1"/task/*/status; do
    while read -r key n; do
      case "$key" in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) total=$((total + n)) ;; esac
    done <"$f"
  done
  echo "$total"
}

# utime + stime of a process, in clock ticks. The command name in field 2 may
# hold spaces, so count fields after its closing parenthesis.
ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

cd "$data"
"$build/dkward" >"$data/dkward.out" 2>&1 &
app_pid=$!
timeout 20 xdotool search --sync --name "Deskward Plus 1.6" >/dev/null || {
  echo "footprint: no window" >&2
  exit 1
}
sleep 2  # past start-up

threads=$(awk '/^Threads:/ {print $2}' "/proc/$app_pid/status")
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")
before=$(switches "$app_pid")
cpu_before=$(ticks "$app_pid")
sleep "$seconds"
after=$(switches "$app_pid")
cpu_after=$(ticks "$app_pid")
echo "footprint: $threads thread(s), $((rss / 1024)) MB resident"
python3 -c "
wakes = $after - $before
cpu = ($cpu_after - $cpu_before) / $(getconf CLK_TCK)
print(f'footprint: {wakes} wake-ups in $seconds s = {wakes / $seconds:.2f} a second')
print(f'footprint: {cpu:.2f} s CPU in $seconds s = {100 * cpu / $seconds:.3f} % of one core')
"
xdotool key Escape 2>/dev/null || true
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done

if [[ -x "$build/dk_bench" ]]; then
  "$build/dk_bench" --benchmark_filter='Present' --benchmark_min_time=2
fi
