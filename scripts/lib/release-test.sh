#!/usr/bin/env bash
# The release of this checkout (scripts/release), checked as a person who
# downloads it and a distribution that rebuilds it would:
#  - made from the test builds, unsigned and signed with a certificate
#    authority, code-signing certificate and OpenPGP key made here (never
#    kept): SHA256SUMS checks, every signed program and setup verifies
#    against that authority, a file changed by one byte does not, a
#    signature taken off gives back the unsigned bytes, SHA256SUMS.sig
#    verifies with gpg, and the key's password shows in no output;
#  - built a second time from a copy of the sources in another folder, at
#    another clock time (faketime), umask, locale and time zone, signed and
#    unsigned: every file the same, byte for byte (diffoscope says what
#    differs where it does not).
# Leaves in FOLDER what the installer test takes: unsigned/ and signed/
# (the two releases) and ca.pem.
#   scripts/lib/release-test.sh FOLDER      (after the linux, win32 and win64 builds)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
folder=$(realpath -m "$1")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The copy built below has no git history: it gets the time from here.
source packaging/source-date-epoch.sh
dialvane_source_date_epoch "$root"
rm -rf "$folder"
mkdir -p "$folder"
work=$(mktemp -d /tmp/dialvane-release.XXXXXX)
export GNUPGHOME=$work/gnupg
cleanup() {
  gpgconf --kill all >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- a certificate authority, a code-signing certificate and an OpenPGP key of this test"
keys=$work/keys
mkdir -p "$keys" "$GNUPGHOME"
chmod 700 "$keys" "$GNUPGHOME"
cat >"$keys/openssl.cnf" <<'EOF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Dialvane Test Authority
[authority]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical,CA:false
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
password="test-password-$RANDOM$RANDOM"
printf '%s' "$password" >"$keys/password"
# Valid from long before the commit, whose time the signatures carry.
(
  cd "$keys"
  faketime '2001-01-01 00:00:00' openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key \
    -out ca.pem -days 36500 -config openssl.cnf -extensions authority
  faketime '2001-01-01 00:00:00' openssl req -newkey rsa:2048 -keyout signer.key \
    -passout file:password -out signer.csr -subj "/CN=Dialvane Test Signer"
  faketime '2001-01-01 00:00:00' openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key \
    -CAcreateserial -out signer.pem -days 36500 -extfile openssl.cnf -extensions signer
) >"$work/keys.log" 2>&1 || { cat "$work/keys.log"; fail "could not make the test's certificates"; }
cp "$keys/ca.pem" "$folder/ca.pem"
gpg --batch --passphrase '' --quick-gen-key 'Dialvane Test <release-test@dialvane.invalid>' \
  rsa2048 sign never >/dev/null 2>&1 || fail "could not make the test's OpenPGP key"

signing=(DIALVANE_SIGN_CERT="$keys/signer.pem" DIALVANE_SIGN_KEY="$keys/signer.key"
  DIALVANE_SIGN_PASSWORD_FILE="$keys/password" DIALVANE_GPG_KEY=release-test@dialvane.invalid)

# scripts/release of a source folder into a release folder, its output kept
# in a log that must not hold the key's password; under the clock given.
clock=()
release_of() {
  local sources=$1 out=$2 log=$3
  shift 3
  if ! env "$@" "${clock[@]}" "$sources/scripts/release" "$out" >"$log" 2>&1; then
    tail -40 "$log"
    fail "scripts/release in $sources failed"
  fi
  ! grep -qF "$password" "$log" || fail "the key's password is in the output of scripts/release"
}

echo "-- the release of the test builds, unsigned and signed"
release_of "$root" "$folder/unsigned" "$work/unsigned.log"
grep -q "not signed" "$work/unsigned.log" || fail "an unsigned release does not say that it is unsigned"
release_of "$root" "$folder/signed" "$work/signed.log" "${signing[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/linux/CMakeCache.txt)
artefacts=(
  "dialvane_${version}_amd64.deb"
  "Dialvane-$version-win32-portable.zip"
  "Dialvane-$version-win32-setup.exe"
  "Dialvane-$version-win64-portable.zip"
  "Dialvane-$version-win64-setup.exe"
)
for kind in unsigned signed; do
  [[ $(cd "$folder/$kind" && LC_ALL=C ls | grep -vx 'SHA256SUMS\(\.sig\)\?' | tr '\n' ' ') == \
    "$(printf '%s\n' "${artefacts[@]}" | LC_ALL=C sort | tr '\n' ' ')" ]] ||
    fail "the $kind release holds $(ls "$folder/$kind" | tr '\n' ' ')"
  (cd "$folder/$kind" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS of the $kind release"
done
[[ ! -e $folder/unsigned/SHA256SUMS.sig ]] || fail "the unsigned release has SHA256SUMS.sig"

echo "-- signatures"
verify() { osslsigncode verify -CAfile "$folder/ca.pem" -in "$1" >"$work/verify.log" 2>&1; }
checked=$work/checked
for arch in win64 win32; do
  mkdir -p "$checked/$arch/signed" "$checked/$arch/unsigned"
  for kind in unsigned signed; do
    unzip -q -o "$folder/$kind/Dialvane-$version-$arch-portable.zip" -d "$checked/$arch/$kind"
  done
  for file in "$checked/$arch/signed/Dialvane/Dialvane.exe" "$checked/$arch/signed/Dialvane/Bootlace.exe" \
    "$folder/signed/Dialvane-$version-$arch-setup.exe"; do
    verify "$file" || { cat "$work/verify.log"; fail "$file does not verify"; }
  done
  for program in Dialvane.exe Bootlace.exe; do
    unsigned=$checked/$arch/unsigned/Dialvane/$program
    ! verify "$unsigned" || fail "the unsigned release's $arch $program verifies"
    cmp -s "$unsigned" "build/$arch/$program" ||
      fail "$program in the unsigned $arch zip is not the build's"
    osslsigncode remove-signature -in "$checked/$arch/signed/Dialvane/$program" \
      -out "$work/removed.exe" >/dev/null
    cmp -s "$work/removed.exe" "$unsigned" ||
      fail "$arch $program with its signature taken off is not the unsigned program"
    rm -f "$work/removed.exe"
  done
done
# A byte changed after signing, in the code of a program and in the packed
# data of a setup.
for file in "$checked/win64/signed/Dialvane/Dialvane.exe" "$folder/signed/Dialvane-$version-win64-setup.exe"; do
  cp "$file" "$work/changed.exe"
  offset=$(($(stat -c %s "$file") / 2))
  byte=$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')
  printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
    dd of="$work/changed.exe" bs=1 seek="$offset" conv=notrunc status=none
  ! cmp -s "$file" "$work/changed.exe" || fail "the byte was not changed"
  ! verify "$work/changed.exe" || fail "$(basename "$file") changed by one byte still verifies"
done
gpg --verify "$folder/signed/SHA256SUMS.sig" "$folder/signed/SHA256SUMS" >/dev/null 2>&1 ||
  fail "SHA256SUMS.sig does not verify"
cp "$folder/signed/SHA256SUMS" "$work/SHA256SUMS"
# One more character, whatever the checksum begins with.
sed -i '1s/^/0/' "$work/SHA256SUMS"
! gpg --verify "$folder/signed/SHA256SUMS.sig" "$work/SHA256SUMS" >/dev/null 2>&1 ||
  fail "SHA256SUMS.sig verifies a changed list"

echo "-- the release built again elsewhere, later, under another umask, locale and time zone"
elsewhere=$work/elsewhere/dialvane-sources
mkdir -p "$elsewhere"
(
  umask 077
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$elsewhere" --no-same-permissions -xf -
)
start=$SECONDS
# faketime moves the clock of every program of the build; the files' own
# times stay true, so that ninja sees what changed.
rebuild() {
  (
    umask 077
    export NO_FAKE_STAT=1 LC_ALL=C.UTF-8 TZ=Pacific/Auckland
    clock=(faketime -f '+50h')
    "$@"
  )
}
faketime -f '+50h' true || fail "faketime does not run here"
rebuild release_of "$elsewhere" "$work/again-signed" "$work/again-signed.log" "${signing[@]}"
rebuild release_of "$elsewhere" "$work/again-unsigned" "$work/again-unsigned.log"
echo "   built again in $((SECONDS - start)) s"
differ=0
for kind in unsigned signed; do
  for file in "${artefacts[@]}" SHA256SUMS; do
    if ! cmp -s "$folder/$kind/$file" "$work/again-$kind/$file"; then
      differ=1
      echo "FAIL: the $kind $file differs when built again" >&2
      if command -v diffoscope >/dev/null; then
        timeout 600 diffoscope --max-report-size 200000 "$folder/$kind/$file" "$work/again-$kind/$file" |
          head -200 >&2 || true
      fi
    fi
  done
done
((differ == 0)) || exit 1
echo "release test passed: ${#artefacts[@]} files and SHA256SUMS, the same from both builds, signed and unsigned"
