#!/usr/bin/env bash
# Builds the release setup.exe twice from copies of this checkout in two
# different folders, with each toolchain, and fails unless both copies give
# the same bytes.
#   tools/repro-check.sh [gcc|clang ...]     (both by default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

toolchains=("$@")
[ ${#toolchains[@]} -gt 0 ] || toolchains=(gcc clang)
for toolchain in "${toolchains[@]}"; do toolchain_file "$toolchain" >/dev/null || exit 2; done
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
  built=()
  for copy in "${copies[@]}"; do
    configure_build "$copy" "$copy/build-$toolchain" "$toolchain" -DSETUP_BUILD_TESTS=OFF
    build_targets "$copy/build-$toolchain" setup >/dev/null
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
