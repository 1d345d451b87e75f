#!/usr/bin/env bash
# The phone book's Print list through the default printer command (lp) to a
# real CUPS scheduler whose default queue makes PDFs; the cards must be in the
# PDF's text. Runs as root on a fresh CI machine; skipped (exit 0) only when
# cupsd cannot be started.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
queue=DeskwardPDF
out=/var/spool/cups-pdf/deskward-ci

fail() { echo "cups-test: FAILED - $*"; exit 1; }
for cmd in cupsd lpadmin lpinfo lpstat pdftotext; do
  command -v "$cmd" >/dev/null || fail "$cmd is missing (.ci/install-deps --test installs it)"
done

# Everything is put back at the end (the queue, the PDF directory, a cupsd
# started here), so later tests see the machine's own printer set-up.
conf=/etc/cups/cups-pdf.conf
cp "$conf" "$conf.deskward-ci"
cupsd_pid=""
cleanup() {
  lpadmin -x "$queue" 2>/dev/null || true
  mv -f "$conf.deskward-ci" "$conf"
  rm -rf "$out"
  if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

mkdir -p "$out"
sed -i -E "s|^#?Out .*|Out $out|" "$conf"
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
if ! running; then
  cupsd -f >/dev/null 2>&1 &
  cupsd_pid=$!
fi
for _ in $(seq 50); do running && break; sleep 0.2; done
if ! running; then
  echo "cups-test: SKIPPED - cupsd could not be started on this machine"
  exit 0
fi

model=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}')
[ -n "$model" ] || fail "no CUPS-PDF driver (printer-driver-cups-pdf)"
# pdftocairo keeps the text of the PDF readable through the PostScript step.
lpadmin -p "$queue" -v cups-pdf:/ -m "$model" -o pdftops-renderer-default=pdftocairo -E 2>/dev/null ||
  fail "could not add the PDF queue"
lpadmin -d "$queue" || fail "could not make the PDF queue the default"

marker=$(mktemp)
DKWARD_CUPS_TEST=1 "$build/dk_tests" --gtest_filter='PhonePrint.TheDefaultTargetPrintsTheListThroughCups' \
  || fail "the print test failed"

pdf=""
for _ in $(seq 300); do
  if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
    pdf=$(find "$out" -name '*.pdf' -newer "$marker" 2>/dev/null | head -n 1)
    [ -n "$pdf" ] && break
  fi
  sleep 0.2
done
rm -f "$marker"
[ -n "$pdf" ] || fail "no PDF arrived in $out"

text=$(pdftotext -layout "$pdf" -)
for want in "Acme" "Jones" "Boss" "555 5561 Main St" "Town" "12345" "Beta" "777 Road"; do
  grep -qF -- "$want" <<<"$text" || fail "'$want' is not in the printed PDF"
done
if grep -qF "never printed" <<<"$text"; then fail "a note line was printed"; fi
echo "cups-test: ok ($pdf)"
