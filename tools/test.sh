#!/usr/bin/env bash
# Builds everything and runs all tests under Wine, installing what is missing.
#   tools/test.sh [--clang] [ctest arguments...]
# gcc builds into build/, --clang (clang with lld) into build-clang/; each
# build folder holds its own Wine prefixes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=build toolchain=cmake/mingw-i686.cmake
if [ "${1:-}" = "--clang" ]; then
  build=build-clang toolchain=cmake/clang-i686.cmake
  shift
fi
bash tools/install-deps.sh

cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

prefix=$root/$build/wineprefix
tools/wine-prefix.sh "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all

# One display and one wineserver for the whole run.
source tools/display.sh
cleanup() {
  wineserver -k 2>/dev/null || true
  WINEPREFIX=$root/$build/e2e-prefix wineserver -k 2>/dev/null || true
  stop_display
}
trap cleanup EXIT
ensure_display 90 140
wineserver -p

status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?

# The end-to-end run leaves a screenshot of each dialog state.
if ls "$build"/screenshots/*.bmp >/dev/null 2>&1 && [ -x /usr/bin/convert ]; then
  for bmp in "$build"/screenshots/*.bmp; do
    /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
  echo "Screenshots: $root/$build/screenshots"
fi
exit $status
