#!/usr/bin/env bash
# Makes the Windows setup program and the portable zip from built programs,
# the same bytes on every run of the same sources: the programs are copied to
# STAGE and signed there (when the build is given a certificate, see
# sign.sh), the zip gets fixed times, order and attributes, and NSIS packs
# the staged programs with an uninstaller that is finished before it is
# packed (padded and summed by pe_checksum.py, then signed); the setup is
# signed last.
#   packaging/windows/pack.sh SOURCE PROGRAM SIBLING README SCRIPT ICON STAGE SETUP ZIP
# SOURCE is the source folder: without SOURCE_DATE_EPOCH, the time of its last
# commit stands for the build's time.
set -euo pipefail

source_dir=$1 program=$2 sibling=$3 readme=$4 script=$5 icon=$6 stage=$7 setup=$8 zip=$9
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../source-date-epoch.sh"
dialvane_source_date_epoch "$source_dir"

needed=(makensis zip python3)
signing=
if [[ -n ${DIALVANE_SIGN_CERT:-} && -n ${DIALVANE_SIGN_KEY:-} ]]; then
  signing=1
  needed+=(osslsigncode)
elif [[ -n ${DIALVANE_SIGN_CERT:-}${DIALVANE_SIGN_KEY:-} ]]; then
  echo "pack.sh: signing needs both DIALVANE_SIGN_CERT and DIALVANE_SIGN_KEY" >&2
  exit 1
else
  echo "$(basename "$setup"): not signed (no DIALVANE_SIGN_CERT and DIALVANE_SIGN_KEY)"
fi

for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null || { echo "pack.sh: $tool not found: install the package ${tool/makensis/nsis}" >&2; exit 1; }
done

# The folder that the zip holds, in the modes that it records.
rm -rf "$stage"
mkdir -p "$stage/Dialvane"
cp "$program" "$stage/Dialvane/Dialvane.exe"
cp "$sibling" "$stage/Dialvane/Bootlace.exe"
cp "$readme" "$stage/Dialvane/README.txt"
if [[ -n $signing ]]; then
  "$here/sign.sh" "$stage/Dialvane/Dialvane.exe"
  "$here/sign.sh" "$stage/Dialvane/Bootlace.exe"
fi
chmod 755 "$stage/Dialvane"
chmod 644 "$stage/Dialvane/"*
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage/Dialvane" "$stage/Dialvane/"*

# Zip keeps local times: in UTC they are the same everywhere. -X leaves out
# owners and the extra times; the names come in the order given.
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -q -X -9 "$zip" Dialvane/ Dialvane/Bootlace.exe Dialvane/Dialvane.exe \
  Dialvane/README.txt)

sign=()
[[ -n $signing ]] && sign=(-DSIGN)
rm -f "$setup"
makensis -V2 -NOCD "-DPROGRAM=$stage/Dialvane/Dialvane.exe" "-DSIBLING=$stage/Dialvane/Bootlace.exe" \
  "-DICON=$icon" "-DOUTFILE=$setup" "-DTOOLS=$here" "${sign[@]}" "$script"
[[ -n $signing ]] && "$here/sign.sh" "$setup"
exit 0
