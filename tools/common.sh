# Sourced by the scripts in tools/: the steps they share. Sets root to the
# checkout and the Wine settings every prefix of the project runs with.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/display.sh"

# Wine never offers to install Mono or Gecko.
wine_dll_overrides="mscoree,mshtml="

# FreeType hints glyphs across as well as up and down, as Windows' GDI does:
# its lighter default places the letters of some sizes narrower than the
# advance widths GDI reports (17 px Liberation Sans by 11 px over the home
# page address), and an underline, drawn along those widths, overshoots.
export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:-truetype:interpreter-version=35}

# toolchain_file gcc|clang: the CMake toolchain file, relative to a checkout.
toolchain_file() {
  case $1 in
    gcc) echo cmake/mingw-i686.cmake ;;
    clang) echo cmake/clang-i686.cmake ;;
    *) echo "unknown toolchain: $1 (gcc or clang)" >&2; return 2 ;;
  esac
}

# build_folder gcc|clang: where tools/test.sh builds with that toolchain.
build_folder() {
  case $1 in
    gcc) echo build ;;
    clang) echo build-clang ;;
    *) toolchain_file "$1" ;;
  esac
}

# configure_build CHECKOUT BUILD gcc|clang [-DNAME=VALUE ...]: a release
# configuration of the checkout in the build folder.
configure_build() {
  local checkout=$1 build=$2 file
  file=$(toolchain_file "$3") || return
  shift 3
  cmake --no-warn-unused-cli -S "$checkout" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$checkout/$file" \
    -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# build_targets BUILD [TARGET ...]: everything, or just the targets named.
build_targets() {
  local build=$1
  shift
  if [ $# -gt 0 ]; then
    cmake --build "$build" --target "$@" -j"$(nproc)"
  else
    cmake --build "$build" -j"$(nproc)"
  fi
}

# use_prefix DIR [win32|win64]: makes the prefix when it is missing and points
# this script's Wine at it. Every prefix names its architecture: with wine64
# installed, a prefix made without one would be 64-bit.
use_prefix() {
  "$root/tools/wine-prefix.sh" --arch "${2:-win32}" "$1"
  export WINEPREFIX WINEARCH=${2:-win32} WINEDEBUG=-all WINEDLLOVERRIDES=$wine_dll_overrides
  WINEPREFIX=$(cd "$1" && pwd)
}

# stop_wine DIR ...: ends the wineserver of each of these prefixes, and so
# every Wine process in them; nobody else's.
stop_wine() {
  local prefix
  for prefix in "$@"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
}

# end_on_exit DIR ...: when the script ends, however it ends, the wineservers
# of these prefixes end, and the display ensure_display started.
end_on_exit() {
  exit_prefixes=("$@")
  trap 'stop_wine "${exit_prefixes[@]}"; stop_display' EXIT
}

# bitmaps_to_png DIR: turns the screenshots the Windows side saved as .bmp
# into .png files beside them.
bitmaps_to_png() {
  local bmp
  for bmp in "$1"/*.bmp; do
    [ -e "$bmp" ] || continue
    /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
}

# register_edition DIR WINDOWS-DIR: the engine edition LB installed in DIR of
# the current prefix (C:\... as WINDOWS-DIR): its key in the machine's
# registry names the folder, and the INI file there names the Actions and
# Restrictions folders below it. A 32-bit engine keeps its key in the
# registry's 32-bit view, which a 64-bit prefix calls Wow6432Node.
register_edition() {
  local view=()
  [ "${WINEARCH:-win32}" = win64 ] && view=(/reg:32)
  mkdir -p "$1"
  printf '[Engine]\r\nEdition=LB\r\n[Actions]\r\nDirectory=%s\r\n[Restrictions]\r\nDirectory=%s\r\n' \
    "$2\\Actions" "$2\\Restrictions" > "$1/vx2lb.ini"
  wine reg add 'HKLM\SOFTWARE\TAVEN\VX2LB' /v Directory /t REG_SZ /d "$2" /f "${view[@]}" >/dev/null 2>&1
}
