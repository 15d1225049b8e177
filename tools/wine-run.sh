#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, never the
# user's. Used as CTest's cross-compiling emulator and by the run scripts.
#   wine-run.sh [--prefix DIR] [--arch win32|win64] program.exe [args...]
# The prefix is 32-bit unless --arch win64 asks for a 64-bit one. Without a
# DISPLAY the program runs on a private Xvfb server.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=${WINEPREFIX_SETUP:-$root/build/wineprefix}
arch=win32
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--prefix DIR] [--arch win32|win64] program [args...]" >&2; exit 2; }

# A caller's own Wine settings win over the defaults.
overrides=${WINEDLLOVERRIDES:-$wine_dll_overrides} debug=${WINEDEBUG:--all}
use_prefix "$prefix" "$arch"
export WINEDLLOVERRIDES=$overrides WINEDEBUG=$debug

# Wine's own service processes, started by the first program, inherit its
# output: they get a file of their own, so that whoever reads this script's
# output sees it end when the program ends. The file is passed on as it
# grows, so that a run stopped from outside (a test's time limit) still shows
# how far it came.
out=$(mktemp)
status=0
if [ -z "${DISPLAY:-}" ]; then
  # A private display lives only as long as this program: the prefix's
  # wineserver ends with it so that no Wine process keeps the dead display.
  end_on_exit "$WINEPREFIX"
  ensure_display
fi
wine "$@" </dev/null >"$out" 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null; exit 130' INT TERM
tail -n +1 -s 0.1 -f --pid="$program" "$out"
wait "$program" || status=$?
rm -f "$out"
# Said in words, so that whoever reads only the output sees it too.
[ "$status" -eq 0 ] || echo "wine-run.sh: $1 ended with exit code $status" >&2
exit $status
