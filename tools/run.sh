#!/usr/bin/env bash
# Builds setup.exe and runs it under Wine in the project's demo prefix,
# installing what is missing first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target setup -j"$(nproc)"

exec tools/wine-run.sh --prefix "$root/build/demo-prefix" "$root/build/setup.exe"
