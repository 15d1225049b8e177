#!/usr/bin/env bash
# Installs what the build, the tests, the signing check, the benchmark and the
# demo need on Debian 12, and nothing when it is all there.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# README.md ("What the scripts install") says what each of these is for:
# keep the two lists alike.
for pkg in cmake make g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest python3 \
           clang lld llvm \
           wine wine32:i386 wine64 fonts-wine fonts-liberation \
           xvfb xauth x11-utils xdotool imagemagick \
           osslsigncode openssl gnuplot-nox; do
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
