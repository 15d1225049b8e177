#!/usr/bin/env bash
# Signs a copy of the built setup.exe with a throwaway certificate, verifies
# the signature and runs the end-to-end suite on the signed program; also
# checks that signing refuses, and changes nothing, without the certificate
# or with a wrong password.
#   tools/sign-check.sh [build folder]     (build/ by default, already built)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}
cd "$root"
program=$build/setup.exe
[ -f "$program" ] || { echo "sign-check: build $program first (tools/test.sh)" >&2; exit 2; }

work=$(mktemp -d "$root/$build/sign-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
password=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -subj "/CN=Throwaway code signing/O=Taven s.r.o." \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=critical,digitalSignature" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
PFX_PASSWORD=$password openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/vendor.pfx" -passout env:PFX_PASSWORD

refuses() { # description, then the environment for sign.sh
  local what=$1; shift
  cp "$program" "$work/refused.exe"
  if env "$@" tools/sign.sh "$work/refused.exe" 2>"$work/refusal.txt"; then
    echo "sign-check: signed $what" >&2; exit 1
  fi
  cmp -s "$program" "$work/refused.exe" || { echo "sign-check: changed the file $what" >&2; exit 1; }
  echo "refused $what: $(head -1 "$work/refusal.txt")"
}
refuses "without a certificate" -u SIGN_PFX -u SIGN_PASSWORD
refuses "with a wrong password" SIGN_PFX="$work/vendor.pfx" SIGN_PASSWORD=wrong

cp "$program" "$work/setup.exe"
SIGN_PFX="$work/vendor.pfx" SIGN_PASSWORD=$password tools/sign.sh "$work/setup.exe"
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/setup.exe" > "$work/verify.txt" 2>&1 ||
  { cat "$work/verify.txt" >&2; echo "sign-check: the signature does not verify" >&2; exit 1; }
grep -E 'Message digest algorithm|Signature verification' "$work/verify.txt" | sort -u

# The end-to-end suite and the header checks on the signed program.
SETUP_PROGRAM="Z:$(printf '%s' "$work/setup.exe" | tr / '\\')" SETUP_EXPECT_SIGNATURE=1 \
  bash tools/test.sh $([ "$build" = build-clang ] && echo --clang) -R 'e2e|resource'
