#!/usr/bin/env bash
# Creates the Wine prefix DIR once: 32-bit unless asked for a 64-bit one, no
# Mono or Gecko offers, crashes end the process instead of opening a dialog,
# windows live on Wine's own desktop (captions and frames like Windows,
# without a window manager), and the caption buttons have their font.
#   wine-prefix.sh [--arch win32|win64] DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

arch=win32
if [ "${1:-}" = "--arch" ]; then
  arch=$2
  shift 2
fi
case $arch in win32|win64) ;; *) echo "wine-prefix.sh: unknown architecture $arch" >&2; exit 2 ;; esac
prefix=$1
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

# Wine draws the caption's close, minimise and maximise glyphs with Marlett,
# which it ships but does not put into a prefix: without it the close
# button shows the letter "r". Prefixes made before get it too.
add_marlett() {
  local fonts=$prefix/drive_c/windows/Fonts
  [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ] && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  return 0
}
if [ -f "$prefix/.setup-ready" ]; then
  add_marlett
  exit 0
fi

exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.setup-ready" ] && exit 0

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=$wine_dll_overrides
unset DISPLAY
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f >/dev/null 2>&1
# Windows' core fonts by their metric-compatible Liberation twins.
for pair in "Courier New=Liberation Mono" "Arial=Liberation Sans" "Times New Roman=Liberation Serif"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
done
wineserver -w
add_marlett
touch "$prefix/.setup-ready"
