#!/usr/bin/env bash
# Builds everything and runs all tests under Wine, installing what is missing.
#   tools/test.sh [--clang] [ctest arguments...]
# gcc builds into build/, --clang (clang with lld) into build-clang/; each
# build folder holds its own Wine prefixes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

toolchain=gcc
if [ "${1:-}" = "--clang" ]; then
  toolchain=clang
  shift
fi
build=$(build_folder "$toolchain")
bash tools/install-deps.sh

configure_build "$root" "$build" "$toolchain"
build_targets "$build"

use_prefix "$root/$build/wineprefix"

# One display and one wineserver for the whole run.
end_on_exit "$WINEPREFIX" "$root/$build/e2e-prefix" "$root/$build/e2e64-prefix"
ensure_display
wineserver -p

# A selection that matches no test is a failure, not an empty success.
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error "$@" || status=$?

# The end-to-end runs leave a screenshot of each dialog state.
for shots in "$build/screenshots" "$build/screenshots-win64"; do
  if ls "$shots"/*.bmp >/dev/null 2>&1; then
    bitmaps_to_png "$shots"
    echo "Screenshots: $root/$shots"
  fi
done
exit $status
