#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and nothing when it is all there.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# clang, lld and llvm (llvm-rc) make the second build; osslsigncode and
# openssl sign a release.
for pkg in cmake make g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 \
           fonts-wine fonts-liberation xvfb xauth x11-utils xdotool imagemagick googletest python3 \
           clang lld llvm osslsigncode openssl; do
  have "$pkg" || need+=("$pkg")
done

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${need[*]}; run this script as root to install them." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -q
apt-get install -y -q --no-install-recommends "${need[@]}"
