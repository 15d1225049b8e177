# Sourced by the scripts that need an X display: without a DISPLAY, starts a
# private Xvfb server and exports DISPLAY. ensure_display FIRST LAST picks a
# free display number in that range; stop_display ends the server it started.
display_pid=

# FreeType hints glyphs across as well as up and down, as Windows' GDI does:
# its lighter default places the letters of some sizes narrower than the
# advance widths GDI reports (17 px Liberation Sans by 11 px over the home
# page address), and an underline, drawn along those widths, overshoots.
export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:-truetype:interpreter-version=35}

ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    sleep 1
    if kill -0 "$display_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    display_pid=

# FreeType hints glyphs across as well as up and down, as Windows' GDI does:
# its lighter default places the letters of some sizes narrower than the
# advance widths GDI reports (17 px Liberation Sans by 11 px over the home
# page address), and an underline, drawn along those widths, overshoots.
export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:-truetype:interpreter-version=35}
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_display() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
  display_pid=

# FreeType hints glyphs across as well as up and down, as Windows' GDI does:
# its lighter default places the letters of some sizes narrower than the
# advance widths GDI reports (17 px Liberation Sans by 11 px over the home
# page address), and an underline, drawn along those widths, overshoots.
export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:-truetype:interpreter-version=35}
  return 0
}
