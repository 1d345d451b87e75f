#!/usr/bin/env bash
# CPU use of an idle dkward: runs it under Xvfb, waits for its window, then
# measures its user+system time over N seconds (default 60).
# Usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]   (needs xvfb, xdotool)
set -euo pipefail

build=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
# shellcheck source=../tools/xvfb-session.sh
. "$(dirname "$0")/../tools/xvfb-session.sh"
xvfb_session "${IDLE_DISPLAY:-97}"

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
  echo "idle_cpu: no window" >&2
  exit 1
}
sleep 2  # past start-up

hz=$(getconf CLK_TCK)
before=$(ticks "$app_pid")
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks "$app_pid")
end=$(date +%s.%N)

python3 -c "
used = ($after - $before) / $hz
wall = $end - $start
print(f'idle_cpu: {used:.2f} s CPU in {wall:.1f} s = {100 * used / wall:.3f} % of one core')
"
xdotool key Escape 2>/dev/null || true
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
