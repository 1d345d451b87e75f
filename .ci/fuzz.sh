#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for a bounded time each (FUZZ_SECONDS, 20 by
# default) from its seed corpus and kept regression inputs, in a clang build
# with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. An input
# that makes a target fail is copied to fuzz/new-regressions/<target>/ and
# fails the run: add it to fuzz/regressions/<target>/ with its fix.
# Usage: .ci/fuzz.sh [BUILD_DIR] [TARGET...]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
shift || true
seconds=${FUZZ_SECONDS:-20}
cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: no clang here; skipped"
  exit 0
fi
CC=$cc CXX=$cxx cmake -S . -B "$build" -DDK_FUZZ=ON -DBUILD_TESTING=OFF -DDK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do t=${f#fuzz/fuzz_}; targets+=("${t%.cpp}"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/out"
  cp fuzz/corpus/"$t"/* "$work/$t/corpus/" 2>/dev/null || true
  cp fuzz/regressions/"$t"/* "$work/$t/corpus/" 2>/dev/null || true
  log="$work/$t/log"
  if (cd "$work/$t/out" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      "$OLDPWD/$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$t/out/" "$work/$t/corpus" >"$log" 2>&1); then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: ${seconds}s, $runs executions, no failure"
  else
    failed=1
    echo "fuzz $t: FAILED"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20
    mkdir -p fuzz/new-regressions/"$t"
    cp "$work/$t/out/"crash-* "$work/$t/out/"timeout-* "$work/$t/out/"oom-* "$work/$t/out/"leak-* \
      fuzz/new-regressions/"$t"/ 2>/dev/null || true
  fi
done
exit $failed
