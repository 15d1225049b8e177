#!/usr/bin/env bash
# Puts the pictures and figures of the latest runs into the README's docs:
#   tools/update-docs.sh screenshots   the end-to-end walk's pictures at 96 and
#                                      144 DPI and the setup dialog's after a
#                                      move between them (run tools/test.sh
#                                      first) into docs/screenshots
#   tools/update-docs.sh bench         the benchmark's table, CSV and picture
#                                      (run tools/bench.sh first) into
#                                      docs/bench, and the table into README.md
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

fail() { echo "update-docs: $*" >&2; exit 1; }
case ${1:-} in
screenshots)
  shots=build/screenshots
  ls "$shots"/dpi96-*.png "$shots"/dpi144-*.png >/dev/null 2>&1 || fail "no screenshots in $shots: run tools/test.sh first"
  rm -f docs/screenshots/*.png
  mkdir -p docs/screenshots
  cp "$shots"/dpi96-*.png "$shots"/dpi144-*.png "$shots"/dpi-move-*-setup-dialog.png docs/screenshots/
  # Every picture the README shows must be there.
  for picture in $(grep -o 'docs/screenshots/[^)]*\.png' README.md | sort -u); do
    [ -f "$picture" ] || fail "README.md shows $picture, which the walk no longer makes"
  done
  echo "docs/screenshots: $(ls docs/screenshots | wc -l) pictures from $shots"
  ;;
bench)
  results=build/bench
  [ -f "$results/results.md" ] || fail "no $results/results.md: run tools/bench.sh first"
  mkdir -p docs/bench
  cp "$results"/results.md "$results"/results.csv docs/bench/
  [ -f "$results/results.png" ] && cp "$results/results.png" docs/bench/
  # The table goes between the README's two markers, in place of the last one.
  python3 - "$results/results.md" <<'PYTHON'
import sys
start, end = "<!-- benchmark results: tools/update-docs.sh bench -->", "<!-- end of benchmark results -->"
readme = open("README.md").read()
head, rest = readme.split(start, 1)
_, tail = rest.split(end, 1)
table = open(sys.argv[1]).read().strip()
open("README.md", "w").write(head + start + "\n" + table + "\n" + end + tail)
PYTHON
  echo "docs/bench and README.md: $(head -1 "$results/results.md")"
  ;;
*)
  fail "usage: tools/update-docs.sh screenshots|bench"
  ;;
esac
