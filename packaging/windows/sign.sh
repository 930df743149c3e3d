#!/usr/bin/env bash
# Signs one Windows program in place with Authenticode (SHA-256), with the
# code-signing certificate and key given to the build (pack.sh calls it only
# then):
#   DIALVANE_SIGN_CERT           the certificate, PEM or DER, the chain after it
#   DIALVANE_SIGN_KEY            its private key, PEM or DER
#   DIALVANE_SIGN_PASSWORD_FILE  the key's password, when it has one: read from
#                                the file, never put on a command line
# The signing time is
# SOURCE_DATE_EPOCH, so that two signed builds give the same bytes.
#   packaging/windows/sign.sh FILE
set -euo pipefail

file=$1
: "${DIALVANE_SIGN_CERT:?} ${DIALVANE_SIGN_KEY:?} ${SOURCE_DATE_EPOCH:?}"

password=()
[[ -n ${DIALVANE_SIGN_PASSWORD_FILE:-} ]] && password=(-readpass "$DIALVANE_SIGN_PASSWORD_FILE")
signed=$(mktemp "$file.signing.XXXXXX")
trap 'rm -f "$signed"' EXIT
# osslsigncode will not write over a file that is there.
rm -f "$signed"
if ! log=$(osslsigncode sign -h sha256 -certs "$DIALVANE_SIGN_CERT" -key "$DIALVANE_SIGN_KEY" \
  "${password[@]}" -n Dialvane -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" 2>&1); then
  echo "sign.sh: could not sign $(basename "$file"):" >&2
  echo "$log" >&2
  exit 1
fi
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
trap - EXIT
echo "Signed $(basename "$file")"
