# Sourced by the scripts that need an X display: without a DISPLAY,
# ensure_display starts a private Xvfb server and exports DISPLAY;
# stop_display ends the server it started.
display_pid=

ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  # Xvfb takes the first free display number itself and writes it down once
  # it accepts clients: reading it waits exactly as long as the server needs.
  local fifo number=
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  display_pid=$!
  read -r number < "$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    display_pid=
    echo "could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

stop_display() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
  display_pid=
  return 0
}
