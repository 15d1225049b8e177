#!/usr/bin/env bash
# Creates the Wine prefix DIR once: no Mono or Gecko offers, crashes end the
# process instead of opening a dialog, and windows live on Wine's own desktop
# (captions and frames like Windows, without a window manager).
#   wine-prefix.sh DIR
set -euo pipefail

prefix=$1
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
[ -f "$prefix/.setup-ready" ] && exit 0

exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.setup-ready" ] && exit 0

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
touch "$prefix/.setup-ready"
