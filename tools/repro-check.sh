#!/usr/bin/env bash
# Builds the release setup.exe twice from copies of this checkout in two
# different folders, with each toolchain, and fails unless both copies give
# the same bytes.
#   tools/repro-check.sh [gcc|clang ...]     (both by default)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchains=("$@")
[ ${#toolchains[@]} -gt 0 ] || toolchains=(gcc clang)
bash "$root/tools/install-deps.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The working tree as it is, tracked files and new ones alike, in folders of
# different names and depths.
copies=("$work/one" "$work/second/checkout-two")
for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --) | tar -xf - -C "$copy"
done

status=0
for toolchain in "${toolchains[@]}"; do
  case $toolchain in
    gcc) file=cmake/mingw-i686.cmake ;;
    clang) file=cmake/clang-i686.cmake ;;
    *) echo "unknown toolchain: $toolchain" >&2; exit 2 ;;
  esac
  built=()
  for copy in "${copies[@]}"; do
    cmake -S "$copy" -B "$copy/build-$toolchain" -DCMAKE_TOOLCHAIN_FILE="$copy/$file" \
      -DCMAKE_BUILD_TYPE=Release -DSETUP_BUILD_TESTS=OFF >/dev/null
    cmake --build "$copy/build-$toolchain" --target setup -j"$(nproc)" >/dev/null
    built+=("$copy/build-$toolchain/setup.exe")
  done
  if cmp -s "${built[0]}" "${built[1]}"; then
    echo "$toolchain: reproducible, $(stat -c %s "${built[0]}") bytes, sha256 $(sha256sum "${built[0]}" | cut -d' ' -f1)"
  else
    echo "$toolchain: the two builds differ:" >&2
    cmp -l "${built[0]}" "${built[1]}" | head -20 >&2 || true
    status=1
  fi
done
exit $status
