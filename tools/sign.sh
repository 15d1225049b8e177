#!/usr/bin/env bash
# Signs a release in place with the vendor's code-signing certificate
# (Authenticode, SHA-256), time-stamped when a time-stamp server is given.
#   SIGN_PFX=vendor.pfx SIGN_PASSWORD=... [SIGN_TIMESTAMP_URL=https://...] tools/sign.sh setup.exe
# The password goes to osslsigncode through a private file, never on a command
# line that other users could read. Without a certificate, or when signing
# fails, the file stays as it was.
set -euo pipefail

fail() { echo "sign.sh: $*" >&2; exit 2; }
[ $# -eq 1 ] || fail "usage: SIGN_PFX=vendor.pfx SIGN_PASSWORD=... tools/sign.sh program.exe"
exe=$1
[ -f "$exe" ] || fail "no such file: $exe"
[ -n "${SIGN_PFX:-}" ] || fail "no certificate: set SIGN_PFX to the vendor's PKCS#12 (.pfx) file and SIGN_PASSWORD to its password; $exe was not changed"
[ -r "$SIGN_PFX" ] || fail "cannot read the certificate $SIGN_PFX; $exe was not changed"
[ -n "${SIGN_PASSWORD+set}" ] || fail "SIGN_PASSWORD is not set (give it empty for a certificate without one); $exe was not changed"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (tools/install-deps.sh installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work" "$exe.signing"' EXIT
(umask 077 && printf '%s' "$SIGN_PASSWORD" > "$work/password")

title=$(sed -n 's/^#define SETUP_TITLE "\(.*\)"$/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../res/Settings.h")
home=$(sed -n 's/^#define SETUP_HOME_PAGE "\(.*\)"$/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../res/Settings.h")
args=(sign -pkcs12 "$SIGN_PFX" -readpass "$work/password" -h sha256 -n "$title" -i "$home")
[ -n "${SIGN_TIMESTAMP_URL:-}" ] && args+=(-ts "$SIGN_TIMESTAMP_URL")

if ! osslsigncode "${args[@]}" -in "$exe" -out "$work/signed.exe" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  fail "signing failed; $exe was not changed"
fi
# Into place in one step: the file is either the old one or the signed one.
cp "$work/signed.exe" "$exe.signing"
chmod --reference="$exe" "$exe.signing"
mv -f "$exe.signing" "$exe"
echo "signed $exe"
