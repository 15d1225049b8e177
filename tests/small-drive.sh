#!/usr/bin/env bash
# Test fixture: a 1 MiB tmpfs mapped into a Wine prefix as drive R:, so that
# the tree copy meets a real full disk. Where mounting is not allowed (not
# root, or a container without the right), it says so and the tests that need
# the drive skip.
#   small-drive.sh mount|unmount PREFIX DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=$1 prefix=$2 dir=$3
link=$prefix/dosdevices/r:

case $action in
mount)
  "$here/../tools/wine-prefix.sh" "$prefix" || exit 1
  mkdir -p "$dir"
  if ! mountpoint -q "$dir" && ! mount -t tmpfs -o size=1m tmpfs "$dir" 2>/dev/null; then
    echo "small drive: no tmpfs could be mounted at $dir (this needs root); the full-disk tests skip"
    rm -f "$link"
    exit 0
  fi
  ln -sfn "$dir" "$link"
  echo "small drive: 1 MiB tmpfs at $dir is drive R: of $prefix"
  ;;
unmount)
  rm -f "$link"
  if mountpoint -q "$dir"; then umount "$dir"; fi
  ;;
esac
exit 0
