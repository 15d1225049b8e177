#!/usr/bin/env bash
# Builds setup.exe and runs it under Wine on the demo package, with a demo
# engine edition registered in the project's demo prefix. On a display the
# setup is yours to click through; without one it runs on a private Xvfb
# server, presses through by itself and saves a screenshot of every step.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
cmake --no-warn-unused-cli -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target setup demo_driver -j"$(nproc)"

export WINEPREFIX=$root/build/demo-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix.sh "$WINEPREFIX"
drive_c=$WINEPREFIX/drive_c

# The demo edition: its registry folder and the INI file that names its
# actions and restrictions folders.
engine="$drive_c/Program Files/Vantrellis"
rm -rf "$engine/Actions" "$engine/Restrictions"
mkdir -p "$engine"
printf '[Engine]\r\nEdition=LB\r\n[Actions]\r\nDirectory=C:\\Program Files\\Vantrellis\\Actions\r\n[Restrictions]\r\nDirectory=C:\\Program Files\\Vantrellis\\Restrictions\r\n' \
  > "$engine/vx2lb.ini"

# The package as a user would have downloaded it.
package="$drive_c/users/Public/Downloads/VantrellisPlugins"
rm -rf "$package"
mkdir -p "$package"
cp -r demo/. "$package/"
cp build/setup.exe "$package/"

source tools/display.sh
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_display
}
trap cleanup EXIT
headless=
[ -z "${DISPLAY:-}" ] && headless=1
ensure_display 150 199

wine reg add 'HKLM\SOFTWARE\TAVEN\VX2LB' /v Directory /t REG_SZ /d 'C:\Program Files\Vantrellis' /f >/dev/null 2>&1

setup='C:\users\Public\Downloads\VantrellisPlugins\setup.exe'
if [ -z "$headless" ]; then
  wine "$setup" </dev/null >/dev/null 2>&1 || true
else
  shots=$root/build/demo-screenshots
  rm -rf "$shots"
  mkdir -p "$shots"
  out=$(mktemp)
  SETUP_SCREENSHOT_DIR=$shots wine build/tools/demo_driver.exe "$setup" </dev/null >"$out" 2>&1 || true
  tr -d '\r' < "$out"
  rm -f "$out"
  for bmp in "$shots"/*.bmp; do
    [ -e "$bmp" ] && /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
  echo "Screenshots: $shots"
fi

echo "Installed into the demo edition (C:\\Program Files\\Vantrellis):"
(cd "$engine" && find Actions Restrictions -type f 2>/dev/null | sort | sed 's/^/  /')
