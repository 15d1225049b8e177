#!/usr/bin/env bash
# Signs a release in place with the vendor's code-signing certificate
# (Authenticode, SHA-256), time-stamped by the CA's RFC 3161 server so that
# the signature stays valid after the certificate expires.
#   SIGN_PFX=vendor.pfx SIGN_PASSWORD=... SIGN_TIMESTAMP_URL=http://... tools/sign.sh setup.exe
# SIGN_NO_TIMESTAMP=1 signs without a time stamp, deliberately;
# SIGN_PURPOSE=commercial marks the signature for commercial code signing
# (individual by default). The password goes to osslsigncode through a
# private file, never on a command line that other users could read. When
# anything is missing, or signing fails, the file stays as it was.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fail() { echo "sign.sh: $*" >&2; exit 2; }
[ $# -eq 1 ] || fail "usage: SIGN_PFX=vendor.pfx SIGN_PASSWORD=... SIGN_TIMESTAMP_URL=http://... tools/sign.sh program.exe"
exe=$1
[ -f "$exe" ] || fail "no such file: $exe"
[ -n "${SIGN_PFX:-}" ] || fail "no certificate: set SIGN_PFX to the vendor's PKCS#12 (.pfx) file and SIGN_PASSWORD to its password; $exe was not changed"
[ -r "$SIGN_PFX" ] || fail "cannot read the certificate $SIGN_PFX; $exe was not changed"
[ -n "${SIGN_PASSWORD+set}" ] || fail "SIGN_PASSWORD is not set (give it empty for a certificate without one); $exe was not changed"
if [ -z "${SIGN_TIMESTAMP_URL:-}" ] && [ "${SIGN_NO_TIMESTAMP:-}" != 1 ]; then
  fail "no time stamp server: a signature without a time stamp stops being valid when the certificate expires." \
    "Set SIGN_TIMESTAMP_URL to your CA's RFC 3161 server, or SIGN_NO_TIMESTAMP=1 to sign without one; $exe was not changed"
fi
case ${SIGN_PURPOSE:-individual} in
  individual) purpose=() ;;
  commercial) purpose=(-comm) ;;
  *) fail "SIGN_PURPOSE is individual or commercial, not ${SIGN_PURPOSE}; $exe was not changed" ;;
esac
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (tools/install-deps.sh installs it)"

# The name and version come from the program's own version resource, the
# home page from the settings it was built with; none may come out empty.
version_value() { # NAME: a string of the file's version resource
  i686-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null | sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"$/\1/p" | head -1
}
name=$(version_value ProductName)
version=$(version_value ProductVersion)
home=$(printf '#include "Settings.h"\nSETUP_HOME_PAGE\n' | i686-w64-mingw32-gcc -E -P -x c -I "$root/res" - 2>/dev/null |
  sed -n 's/^ *"\(.*\)" *$/\1/p' | tr -d '"' | tr -d ' ')
[ -n "$name" ] && [ -n "$version" ] || fail "$exe has no ProductName and ProductVersion in its version resource; $exe was not changed"
[ -n "$home" ] || fail "SETUP_HOME_PAGE is not a text in res/Settings.h; $exe was not changed"

work=$(mktemp -d)
trap 'rm -rf "$work" "$exe.signing"' EXIT
(umask 077 && printf '%s' "$SIGN_PASSWORD" > "$work/password")

args=(sign -pkcs12 "$SIGN_PFX" -readpass "$work/password" -h sha256 -n "$name" -i "$home" "${purpose[@]}")
[ -n "${SIGN_TIMESTAMP_URL:-}" ] && args+=(-ts "$SIGN_TIMESTAMP_URL")

if ! osslsigncode "${args[@]}" -in "$exe" -out "$work/signed.exe" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  fail "signing failed; $exe was not changed"
fi
# Into place in one step: the file is either the old one or the signed one.
cp "$work/signed.exe" "$exe.signing"
chmod --reference="$exe" "$exe.signing"
mv -f "$exe.signing" "$exe"
stamp="without a time stamp (SIGN_NO_TIMESTAMP=1)"
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || stamp="time-stamped by $SIGN_TIMESTAMP_URL"
echo "signed $exe: $name $version, ${SIGN_PURPOSE:-individual} purpose, $stamp"
