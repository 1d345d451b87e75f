#!/usr/bin/env bash
# Whole-process figures of the exchange tools and the start-up at scale: 100
# years of day notes and planners (36,525 days, 109,575 events, 15 reminders)
# and 100,000 cards. Each command runs RUNS times (default 5) on fresh copies
# of its data; the median wall time and the largest resident size are printed,
# and beside them the same work by a peer program where one is installed.
# Usage: bench/exchange.sh BUILD_DIR [RUNS]
set -euo pipefail

build=$(cd "${1:?usage: exchange.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-5}
work=$(mktemp -d /tmp/dkexbench.XXXXXX)
trap 'rm -rf "$work"' EXIT
days=36525
cards=100000

fresh() {  # fresh DIR: an empty data directory as the data-file creator makes it
  rm -rf "$1" && mkdir -p "$1" && (cd "$1" && "$build/dkmake" >/dev/null 2>&1)
}

echo "Making the data (${days} days, ${cards} cards)..."
fresh "$work/full"
# The creator's empty files go, in whatever case it spells them, so that the
# generators' files are the only ones of their names.
find "$work/full" -maxdepth 1 \( -iname HAPPOINT.DAT -o -iname HDAILY.DAT -o -iname HBPHONE.DAT \) -delete
"$build/dkbench-data" calendar "$work/full" "$days"
"$build/dkbench-data" phone "$work/full" "$cards"
(cd "$work/full" && "$build/dkmake" >/dev/null 2>&1)
(cd "$work/full" && "$build/dkical" export >"$work/all.ics" && "$build/dkvcard" export >"$work/all.vcf")
echo "  $(grep -c '^BEGIN:VEVENT' "$work/all.ics") events, $(grep -c '^BEGIN:VCARD' "$work/all.vcf") cards"

# measure NAME PREPARE COMMAND...: PREPARE (a shell snippet) runs before each
# run, outside the timing; COMMAND runs in $work/run.
measure() {
  local name=$1 prepare=$2
  shift 2
  local times=() rss=0 i t m
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    (cd "$work/run" && /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err") || {
      echo "  $name: failed: $(tail -n 2 "$work/err")"
      return 0
    }
    read -r t m <"$work/time"
    times+=("$t")
    ((m > rss)) && rss=$m
  done
  t=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf '  %-44s %7.2f s %7.1f MiB\n' "$name" "$t" "$(echo "$rss / 1024" | bc -l)"
}

copy_full() { rm -rf "$work/run" && cp -r "$work/full" "$work/run"; }
copy_empty() { fresh "$work/run"; }

echo "This project (median of $runs):"
measure "dkical import, 109,575 events, empty data" copy_empty "$build/dkical" import "$work/all.ics"
rm -rf "$work/imported" && fresh "$work/imported" && (cd "$work/imported" && "$build/dkical" import "$work/all.ics" >/dev/null 2>&1)
measure "dkical import that adds nothing" 'rm -rf "$work/run" && cp -r "$work/imported" "$work/run"' \
  "$build/dkical" import "$work/all.ics"
measure "dkvcard import, 100,000 cards, empty data" copy_empty "$build/dkvcard" import "$work/all.vcf"
measure "dkical export, 100 years" copy_full "$build/dkical" export
measure "dkvcard export, 100,000 cards" copy_full "$build/dkvcard" export
printf 'key 27 1\n' >"$work/esc.keys"
measure "dkward to the main screen and out (headless)" copy_full env DKWARD_KEY_SCRIPT="$work/esc.keys" "$build/dkward"

echo "Peers, where installed (median of $runs):"
if command -v calcurse >/dev/null; then
  measure "calcurse -i, 109,575 events" 'rm -rf "$work/run" "$work/cc" && mkdir -p "$work/run" "$work/cc"' \
    calcurse -D "$work/cc" -i "$work/all.ics"
  measure "calcurse -xical" 'rm -rf "$work/run" && mkdir -p "$work/run"' calcurse -D "$work/cc" -xical
fi
if command -v abook >/dev/null; then
  measure "abook --convert vcard to abook" 'rm -rf "$work/run" && mkdir -p "$work/run"' \
    abook --convert --informat vcard --infile "$work/all.vcf" --outformat abook --outfile "$work/run/book"
  abook --convert --informat vcard --infile "$work/all.vcf" --outformat abook --outfile "$work/book" >/dev/null 2>&1 || true
  measure "abook --convert abook to vcard" 'rm -rf "$work/run" && mkdir -p "$work/run"' \
    abook --convert --informat abook --infile "$work/book" --outformat vcard --outfile "$work/run/out.vcf"
fi
