#!/usr/bin/env bash
# Signs copies of the built setup.exe with a throwaway certificate, one of
# them time-stamped by a time-stamp authority of its own on the loopback
# address, verifies them and runs the end-to-end suite on the stamped
# program; also checks that signing refuses, and changes nothing, without the
# certificate, with a wrong password or without a time stamp server.
#   tools/sign-check.sh [build folder]     (build/ by default, already built)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=${1:-build}
cd "$root"
program=$build/setup.exe
[ -f "$program" ] || { echo "sign-check: build $program first (tools/test.sh)" >&2; exit 2; }

work=$(mktemp -d "$root/$build/sign-check.XXXXXX")
tsa_pid=
cleanup() {
  [ -n "$tsa_pid" ] && kill "$tsa_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "sign-check: $*" >&2; exit 1; }

throwaway_cert() { # NAME SUBJECT EXTENDED-KEY-USAGE: NAME-key.pem, NAME-cert.pem
  openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -subj "$2" \
    -addext "extendedKeyUsage=$3" -addext "keyUsage=critical,digitalSignature" \
    -keyout "$work/$1-key.pem" -out "$work/$1-cert.pem" 2>/dev/null
}
password=$(openssl rand -hex 16)
throwaway_cert vendor "/CN=Throwaway code signing/O=Taven s.r.o." codeSigning
PFX_PASSWORD=$password openssl pkcs12 -export -inkey "$work/vendor-key.pem" -in "$work/vendor-cert.pem" \
  -out "$work/vendor.pfx" -passout env:PFX_PASSWORD

# The time-stamp authority: openssl's own, answering over HTTP on a free
# loopback port for as long as this check runs.
throwaway_cert tsa "/CN=Throwaway time stamps" critical,timeStamping
echo 01 > "$work/tsa-serial"
cat > "$work/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = local
[ local ]
serial = $work/tsa-serial
crypto_device = builtin
signer_cert = $work/tsa-cert.pem
signer_key = $work/tsa-key.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_alg = sha256
CONFIG
mkfifo "$work/tsa-port"
python3 tools/local-tsa.py "$work/tsa.cnf" > "$work/tsa-port" &
tsa_pid=$!
read -r port < "$work/tsa-port" || fail "the time-stamp authority did not start"
tsa_url=http://127.0.0.1:$port
echo "time-stamp authority: $tsa_url"

refuses() { # description, then the environment for sign.sh
  local what=$1; shift
  cp "$program" "$work/refused.exe"
  if env "$@" tools/sign.sh "$work/refused.exe" 2>"$work/refusal.txt"; then
    fail "signed $what"
  fi
  cmp -s "$program" "$work/refused.exe" || fail "changed the file $what"
  echo "refused $what: $(head -1 "$work/refusal.txt")"
}
vendor=(SIGN_PFX="$work/vendor.pfx" SIGN_PASSWORD="$password")
refuses "without a certificate" -u SIGN_PFX -u SIGN_PASSWORD SIGN_TIMESTAMP_URL="$tsa_url"
refuses "with a wrong password" SIGN_PFX="$work/vendor.pfx" SIGN_PASSWORD=wrong SIGN_TIMESTAMP_URL="$tsa_url"
refuses "without a time stamp server" -u SIGN_TIMESTAMP_URL -u SIGN_NO_TIMESTAMP "${vendor[@]}"
refuses "with an unknown purpose" "${vendor[@]}" SIGN_TIMESTAMP_URL="$tsa_url" SIGN_PURPOSE=personal

verify() { # FILE: the signature checked against the throwaway roots, the report kept in FILE.txt
  osslsigncode verify -CAfile "$work/vendor-cert.pem" -TSA-CAfile "$work/tsa-cert.pem" -in "$1" > "$1.txt" 2>&1 ||
    { cat "$1.txt" >&2; fail "the signature of $1 does not verify"; }
}
shows() { # FILE TEXT: the verification report of FILE says TEXT
  grep -q "$2" "$1.txt" || { cat "$1.txt" >&2; fail "the verification of $1 does not show \"$2\""; }
}

# Deliberately without a time stamp, for commercial code signing.
cp "$program" "$work/unstamped.exe"
env -u SIGN_TIMESTAMP_URL "${vendor[@]}" SIGN_NO_TIMESTAMP=1 SIGN_PURPOSE=commercial tools/sign.sh "$work/unstamped.exe"
verify "$work/unstamped.exe"
shows "$work/unstamped.exe" 'Timestamp is not available'
shows "$work/unstamped.exe" 'Microsoft Commercial Code Signing purpose'

# Time-stamped by the local authority, for the default individual purpose.
cp "$program" "$work/setup.exe"
env "${vendor[@]}" SIGN_TIMESTAMP_URL="$tsa_url" tools/sign.sh "$work/setup.exe"
verify "$work/setup.exe"
shows "$work/setup.exe" 'Timestamp Server Signature verification: ok'
shows "$work/setup.exe" 'Microsoft Individual Code Signing purpose'
grep -E 'Message digest algorithm|Signature verification|Timestamp Server Signature|timestamped|Timestamp time' \
  "$work/setup.exe.txt" | sort -u

# The end-to-end suite and the header checks on the signed program; the
# signature is the same under WoW64, so the 32-bit prefix is enough here.
SETUP_PROGRAM="Z:$(printf '%s' "$work/setup.exe" | tr / '\\')" SETUP_EXPECT_SIGNATURE=1 \
  bash tools/test.sh $([ "$build" = build-clang ] && echo --clang) -R '^(e2e_tests|resource_tests)$'
