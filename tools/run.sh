#!/usr/bin/env bash
# Builds setup.exe and runs it under Wine on the demo package, with a demo
# engine edition registered in the project's demo prefix. On a display the
# setup is yours to click through; without one it runs on a private Xvfb
# server, presses through by itself and saves a screenshot of every step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"
bash tools/install-deps.sh
configure_build "$root" build gcc
build_targets build setup demo_driver

use_prefix "$root/build/demo-prefix"
drive_c=$WINEPREFIX/drive_c

# The package as a user would have downloaded it.
package="$drive_c/users/Public/Downloads/VantrellisPlugins"
rm -rf "$package"
mkdir -p "$package"
cp -r demo/. "$package/"
cp build/setup.exe "$package/"

end_on_exit "$WINEPREFIX"
headless=
[ -z "${DISPLAY:-}" ] && headless=1
ensure_display

# The demo edition, with no plug-ins installed yet. Registered once the
# display is there: the first Wine program starts the prefix's desktop on it.
engine="$drive_c/Program Files/Vantrellis"
rm -rf "$engine/Actions" "$engine/Restrictions"
register_edition "$engine" 'C:\Program Files\Vantrellis'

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
  bitmaps_to_png "$shots"
  echo "Screenshots: $shots"
fi

echo "Installed into the demo edition (C:\\Program Files\\Vantrellis):"
(cd "$engine" && find Actions Restrictions -type f 2>/dev/null | sort | sed 's/^/  /')
