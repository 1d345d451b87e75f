# Sourced by the scripts that run dkward in a real window under Xvfb.
# xvfb_session NUM: DISPLAY=:NUM (an Xvfb of our own unless one answers
# there), a dummy audio driver, and a scratch data directory $data (also the
# home data directory) with its own configuration home, all removed on exit. $app_pid, once set, is killed
# on exit if it still runs.
xvfb_session() {
  export DISPLAY=":$1"
  export SDL_AUDIODRIVER=dummy
  data=$(mktemp -d)
  export XDG_CONFIG_HOME="$data/.config"
  export DKWARD_HOME="$data"  # a start there without data files stays there
  xvfb_pid=""
  app_pid=""
  trap xvfb_session_end EXIT
  if ! xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$data/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      xdotool getmouselocation >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
}

xvfb_session_end() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$data"
}
