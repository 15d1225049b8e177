#!/usr/bin/env bash
# Builds the release program and the benchmark helpers, measures everything
# side by side in one run and prints one table (also build/bench/results.csv
# and build/bench/results.png). Figures are medians of RUNS runs after one
# warm-up; ratios are taken run by run. Nothing here fails on a slow machine.
#   tools/bench.sh            (RUNS=5 by default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"
runs=${RUNS:-5}
bash tools/install-deps.sh

configure_build "$root" build gcc -DSETUP_BUILD_BENCH=ON
build_targets build setup copy_loop per_file_floor minimal_dialog minimal_styled_dialog bench_driver >/dev/null
# The second toolchain's program, for its size.
clang_build=$(build_folder clang)
configure_build "$root" "$clang_build" clang
build_targets "$clang_build" setup >/dev/null

out=$root/build/bench
mkdir -p "$out"
use_prefix "$root/build/bench-prefix"
c=$WINEPREFIX/drive_c
bench=$c/bench
# The trees live in memory when there is room: the disks of these machines are
# shared, and their writeback swamps the differences being measured.
# One store per checkout, so that two checkouts never measure in each
# other's trees.
store=/dev/shm/vantrellis-bench-$(printf '%s' "$root" | sha256sum | cut -c1-12)
if [ -z "${BENCH_ON_DISK:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 {print $4}')" -gt $((3 * 1024 * 1024)) ]; then
  mkdir -p "$store"
  [ -L "$bench" ] || rm -rf "$bench"
  ln -sfn "$store" "$bench"
  where="in memory (tmpfs)"
else
  [ -L "$bench" ] && rm -f "$bench"
  where="on disk"
fi
echo "packages and targets: $where" >&2

end_on_exit "$WINEPREFIX"
ensure_display
wineserver -p

# The packages: many small files (5,000 of 4 KiB in 50 folders, three levels
# deep) and few large ones (8 of 64 MiB); for the cost per file at other
# counts, 500 and 50,000 small files, likewise in folders of 100 three levels
# deep; a readme package for start-up.
small_folder() { # folder: 100 files of 4 KiB
  mkdir -p "$1"
  head -c $((100 * 4096)) /dev/urandom | split -b 4096 -a 2 --additional-suffix=.dll - "$1/plugin"
}
make_packages() {
  [ -f "$bench/.ready-depth" ] && return
  mkdir -p "$bench"
  rm -rf "${bench:?}"/*
  local small=$bench/small/actions
  for a in 0 1 2 3 4; do for b in 0 1 2 3 4; do for d in 0 1; do
    small_folder "$small/group$a/set$b/part$d"
  done; done; done
  # As deep as the 5,000: under Wine a path costs more the deeper it is, and
  # the cost per file is to tell the counts apart, nothing else.
  for d in 0 1 2 3 4; do small_folder "$bench/few/actions/group0/set0/part$d"; done
  for a in $(seq 0 9); do for b in $(seq 0 9); do for d in 0 1 2 3 4; do
    small_folder "$bench/most/actions/group$a/set$b/part$d"
  done; done; done
  mkdir -p "$bench/large/actions"
  for f in 1 2 3 4 5 6 7 8; do head -c $((64 * 1024 * 1024)) /dev/urandom > "$bench/large/actions/big$f.dll"; done
  mkdir -p "$bench/readme"
  cp demo/readme.txt "$bench/readme/"
  touch "$bench/.ready-depth"
}
make_packages
for kind in small large few most readme; do cp build/setup.exe "$bench/$kind/"; done
cp build/bench/minimal_dialog.exe build/bench/minimal_styled_dialog.exe "$bench/"
register_edition "$bench/engine" 'C:\bench\engine'

driver() { wine "$root/build/bench/bench_driver.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
ms_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1000000 }'; }
target=$bench/engine/Actions
csv=$out/samples.csv
echo "run,metric,value" > "$csv"
record() { # run metric value
  echo "$1,$2,$3" >> "$csv"
}
# The bare loop, unmeasured, fills the target with the package.
fill_target() { # source
  wine "$root/build/bench/copy_loop.exe" "$1" 'C:\bench\engine\Actions' </dev/null >/dev/null 2>&1
}

# One copy of each kind per run: the program (into an empty target and over
# an installed one), the floor (likewise), the bare loop, xcopy, cp.
measure() { # run kind what
  local run=$1 kind=$2 what=$3 src="C:\\bench\\$2\\actions" us start
  rm -rf "$target"
  # A reinstall finds the same package installed: every file is replaced.
  case $what in
    *reinstall) fill_target "$src" ;;
  esac
  sync
  case $what in
    install|reinstall)
      driver install "C:\\bench\\$kind\\setup.exe" visible > "$out/last.txt"
      record "$run" "${kind}_${what}_ms" "$(awk '/^install_ms/ {print $2}' "$out/last.txt")"
      [ "$kind$what" = smallinstall ] && record "$run" "peak_kib" "$(awk '/^peak_kib/ {print $2}' "$out/last.txt")"
      ;;
    hidden)
      driver install "C:\\bench\\$kind\\setup.exe" hidden > "$out/last.txt"
      record "$run" "${kind}_hidden_ms" "$(awk '/^install_ms/ {print $2}' "$out/last.txt")"
      ;;
    loop|floor|floor_reinstall)
      local helper=per_file_floor
      [ "$what" = loop ] && helper=copy_loop
      us=$(wine "$root/build/bench/$helper.exe" "$src" 'C:\bench\engine\Actions' </dev/null 2>/dev/null | tr -d '\r' | awk '{print $4}')
      record "$run" "${kind}_${what}_ms" "$(awk -v us="$us" 'BEGIN { printf "%.3f", us / 1000 }')"
      ;;
    xcopy)
      record "$run" "${kind}_xcopy_ms" "$(driver xcopy "$src" 'C:\bench\engine\Actions' | awk '/^xcopy_ms/ {print $2}')"
      ;;
    cp)
      start=$(date +%s%N)
      cp -r "$bench/$kind/actions" "$target"
      record "$run" "${kind}_cp_ms" "$(ms_since "$start")"
      ;;
  esac
  return 0
}

for run in $(seq 0 "$runs"); do
  echo "run $run of $runs (0 is the warm-up)" >&2
  for kind in small large few most; do
    # An unmeasured copy first, so that every measured one finds the disk and
    # the page cache in the same state; the order turns round every run.
    fill_target "C:\\bench\\$kind\\actions"
    # Each ratio's two copies run side by side: the install pass between the
    # bare loop and the floor, each reinstall beside the other.
    order="loop install floor floor_reinstall reinstall xcopy cp"
    [ "$kind" = small ] && order="loop install floor floor_reinstall reinstall hidden xcopy cp"
    # The other counts only for the cost per file. A 500-file pass takes a
    # third of a second, within the machine's drift: it runs ten times a run,
    # as many files as the 5,000-file pass, and counts as their mean.
    case $kind in
      few) order=$(for i in $(seq 10); do printf 'loop install '; done) ;;
      most) order="loop install" ;;
    esac
    [ $((run % 2)) -eq 1 ] && order=$(echo "$order" | tr ' ' '\n' | tac | tr '\n' ' ')
    for what in $order; do measure "$run" "$kind" "$what"; done
  done
  driver startup 'C:\bench\readme\setup.exe' > "$out/last.txt"
  record "$run" "startup_ms" "$(awk '/^startup_ms/ {print $2}' "$out/last.txt")"
  record "$run" "readme_after_ms" "$(awk '/^readme_after_ms/ {print $2}' "$out/last.txt")"
  driver minimal 'C:\bench\minimal_dialog.exe' > "$out/last.txt"
  record "$run" "minimal_startup_ms" "$(awk '/^minimal_startup_ms/ {print $2}' "$out/last.txt")"
  record "$run" "minimal_peak_kib" "$(awk '/^minimal_peak_kib/ {print $2}' "$out/last.txt")"
  driver minimal 'C:\bench\minimal_styled_dialog.exe' > "$out/last.txt"
  record "$run" "styled_startup_ms" "$(awk '/^minimal_startup_ms/ {print $2}' "$out/last.txt")"
  record "$run" "styled_peak_kib" "$(awk '/^minimal_peak_kib/ {print $2}' "$out/last.txt")"
done
rm -rf "$target"

size="gcc=$(stat -c %s build/setup.exe),clang=$(stat -c %s "$clang_build/setup.exe")"
imports=$(i686-w64-mingw32-objdump -p build/setup.exe | awk '/DLL Name:/ {print tolower($3)}' | sort | tr '\n' ' ')
python3 tools/bench-report.py "$csv" "$out" "$size" "$imports" "$(nproc)" "$where"
