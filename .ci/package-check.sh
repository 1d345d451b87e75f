#!/usr/bin/env bash
# The program as a user installs it: cmake --install to a temporary prefix,
# the installed dkward's --version, the menu entry's command in a fresh home,
# a start under Xvfb that finds the help beside the installed programs
# (smoke.sh on the installed binaries), the man pages, the AppStream entry and
# the documentation, a second copy made by dkinstall from the installed
# package directory, and in CI the .deb built by CPack, checked by lintian,
# installed through apt and started. Usage: .ci/package-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: package-check.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package-check: FAIL: $*" >&2
  exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  [[ -z "$warnings" ]] || fail "man page $(basename "$page"): $warnings"
done
for program in dkward dkmake dkpasswd dkinstall; do
  [[ "$("$prefix/bin/$program" --version)" == "Deskward Plus 1.6" ]] || fail "installed $program --version"
  [[ -f "$prefix/share/man/man1/$program.1.gz" ]] || fail "no man page for $program"
done
[[ -x "$prefix/lib/deskward/package/DKWARD.EXE" ]] || fail "no package directory for dkinstall"
# The companion programs, installed under their names and in the package directory.
for program in lists ideabin months chimer utility menu; do
  [[ "$("$prefix/bin/$program" --version)" == "Deskward Plus 1.6" ]] || fail "installed $program --version"
  [[ -f "$prefix/share/man/man1/$program.1.gz" ]] || fail "no man page for $program"
  [[ -x "$prefix/lib/deskward/package/${program^^}.EXE" ]] || fail "no ${program^^}.EXE in the package directory"
done
desktop="$prefix/share/applications/deskward.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry"; fi
# The AppStream entry software centres list the program by: nothing to report.
metainfo="$prefix/share/metainfo/io.deskward.deskward.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no AppStream metainfo"
if command -v appstreamcli >/dev/null || [[ "${CI:-}" == "true" ]]; then
  said=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
  [[ "$(printf '%s\n' "$said" | grep -cv '^$')" == 1 && "$said" == *"Validation was successful."* ]] ||
    fail "appstreamcli validate: $said"
fi
for doc in README.md platform.conf.md behaviour.md copyright changelog.gz; do
  [[ -f "$prefix/share/doc/deskward/$doc" ]] || fail "no $doc in share/doc/deskward"
done
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ]] || fail "no icon $icon"

# The menu's command, with nothing but the installed programs: the data
# directory is made and filled before the window is asked for.
command=$(sed -n 's/^Exec=//p' "$desktop")
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DKWARD_HOME="$work/home/deskward" \
  "$prefix/bin/"$command >/dev/null 2>&1 </dev/null) || true
[[ -f "$work/home/deskward/DKWARD.cfg" ]] || fail "the menu's command made no data directory"

# The installed dkward in an empty data directory: the main screen comes up
# only when the help pages are found.
SMOKE_DISPLAY=98 SMOKE_REDRAW=0 "$here/smoke.sh" "$prefix/bin" >/dev/null || fail "installed dkward under Xvfb"

# A second copy set up from the installed package directory by the installed
# dkinstall: drive C (the home directory), the default path, "y"; then a key
# for each file the package leaves out, and one to leave.
(
  # shellcheck source=../tools/xvfb-session.sh
  . "$here/../tools/xvfb-session.sh"
  xvfb_session 95
  export HOME="$data/home"
  mkdir -p "$HOME"
  cd "$prefix/lib/deskward/package"
  "$prefix/bin/dkinstall" >"$data/dkinstall.out" 2>&1 &
  app_pid=$!
  timeout 20 xdotool search --sync --name "Deskward Plus 1.6" >/dev/null || fail "no installer window"
  sleep 0.5
  for key in space c Return Return y Return; do
    xdotool key "$key"
    sleep 0.2
  done
  for _ in $(seq 40); do
    kill -0 "$app_pid" 2>/dev/null || break
    xdotool key space
    sleep 0.2
  done
  wait "$app_pid" || fail "dkinstall exit code $?"
  app_pid=""
  for file in DKWARD.EXE DKMAKE.EXE HELP.DAT; do
    cmp -s "$file" "$HOME/DKWARD/$file" || fail "dkinstall did not copy $file"
  done
)

# The Debian package, installed with its dependencies and removed again.
if [[ "${CI:-}" == "true" || "${DK_DEB_CHECK:-}" == "1" ]]; then
  (cd "$build" && cpack -G DEB >/dev/null)
  deb=$(ls "$build"/deskward_*.deb | head -n 1)
  dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
  # As a distribution would take it: no error or warning of lintian (the
  # overrides in the package give their reasons).
  lintian --fail-on error,warning -I "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian"; }
  if grep -E '^[EWI]:' "$work/lintian.txt" >&2; then fail "lintian has remarks on the package"; fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  [[ "$(/usr/bin/dkward --version)" == "Deskward Plus 1.6" ]] || fail "dkward from the package"
  [[ -f /usr/share/deskward/HELP.DAT ]] || fail "HELP.DAT from the package"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq deskward >/dev/null
fi
echo "package-check: ok"
