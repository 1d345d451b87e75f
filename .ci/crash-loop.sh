#!/usr/bin/env bash
# The crash loop: the real program killed with SIGKILL before each change it
# makes to a file, then losing its power (simulated) at each of its changing
# operations, then both at random moments of its sessions for a bounded time,
# in two workers at once (DK_CRASH_WORKERS); every data file must stay whole
# and every finished save must be there.
# Usage: .ci/crash-loop.sh BUILD_DIR [SECONDS]     (needs strace)
set -euo pipefail
build=$(cd "${1:?usage: crash-loop.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-${DK_CRASH_SECONDS:-60}}
workers=${DK_CRASH_WORKERS:-2}
tests="$build/dk_tests"
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

"$tests" --gtest_filter='Sessions/CrashSweep.*' --gtest_brief=1 | tee "$log/sweep.txt" | grep -E 'kills|FAILED|Failure' || true
grep -q FAILED "$log/sweep.txt" && { cat "$log/sweep.txt"; exit 1; }
grep -q 'one before each change' "$log/sweep.txt" || { cat "$log/sweep.txt"; echo "crash-loop: the sweep did not run" >&2; exit 1; }
"$tests" --gtest_filter='Sessions/PowerCutSweep.*' --gtest_brief=1 | tee "$log/power.txt" | grep -E '^power cut|FAILED|Failure' || true
grep -q FAILED "$log/power.txt" && { cat "$log/power.txt"; exit 1; }
grep -q 'one at each operation' "$log/power.txt" || { cat "$log/power.txt"; echo "crash-loop: the power-cut sweep did not run" >&2; exit 1; }

pids=()
for worker in $(seq "$workers"); do
  DK_CRASH_SECONDS=$seconds DK_CRASH_SEED=$((RANDOM * 32768 + RANDOM + worker)) \
    "$tests" --gtest_filter='CrashLoop.*' --gtest_brief=1 >"$log/loop$worker.txt" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  grep -E '^crash loop:|^power cut loop: [0-9]|Failure|torn|killed after|cut at operation' "$log/loop$((i + 1)).txt" || true
done
[[ $status == 0 ]] || { cat "$log"/loop*.txt; exit 1; }
for worker in $(seq "$workers"); do
  grep -q '^crash loop: [0-9]* runs' "$log/loop$worker.txt" || { cat "$log/loop$worker.txt"; echo "crash-loop: worker $worker did not run" >&2; exit 1; }
  grep -q '^power cut loop: [1-9][0-9]* power cuts' "$log/loop$worker.txt" || { cat "$log/loop$worker.txt"; echo "crash-loop: worker $worker cut no power" >&2; exit 1; }
done
echo "crash-loop: ok"
