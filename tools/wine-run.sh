#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, never the
# user's. Used as CTest's cross-compiling emulator and by the run scripts.
#   wine-run.sh [--prefix DIR] program.exe [args...]
# Without a DISPLAY the program runs on a private Xvfb server.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=${WINEPREFIX_SETUP:-$here/../build/wineprefix}
if [ "${1:-}" = "--prefix" ]; then
  prefix=$2
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--prefix DIR] program [args...]" >&2; exit 2; }

"$here/wine-prefix.sh" "$prefix"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Text drawn as Windows draws it: see display.sh.
export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:-truetype:interpreter-version=35}

# Wine's own service processes, started by the first program, inherit its
# output: they get a file of their own, so that whoever reads this script's
# output sees it end when the program ends.
out=$(mktemp)
status=0
if [ -z "${DISPLAY:-}" ]; then
  # A private display lives only as long as this program: end the prefix's
  # wineserver with it so that no Wine process keeps the dead display.
  xvfb-run -a -s "-screen 0 1024x768x24" wine "$@" </dev/null >"$out" 2>&1 || status=$?
  wineserver -k 2>/dev/null || true
else
  wine "$@" </dev/null >"$out" 2>&1 || status=$?
fi
cat "$out"
rm -f "$out"
exit $status
