#!/usr/bin/env bash
# Runs the cross-compiled Windows tests of a build folder under wine64 in Xvfb,
# in a fresh wine prefix. Exits non-zero when any test program fails or hangs.
set -euo pipefail
build=$(cd "$1" && pwd)
shopt -s nullglob
tests=("$build"/*_tests.exe)
((${#tests[@]})) || { echo "no Windows tests in $build"; exit 0; }

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

prefix=$(mktemp -d /tmp/dialvane-wine.XXXXXX)
export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko: the prefix must come up without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  WINEPREFIX=$prefix timeout 30 "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

inner=$(mktemp /tmp/dialvane-wine-run.XXXXXX.sh)
trap 'cleanup; rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -u
wine=$1; shift
timeout 300 "$wine" wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
rc=0
for t in "$@"; do
  echo "-- $(basename "$t")"
  # Run from the test's own folder: the program tests start Dialvane.exe there.
  (cd "$(dirname "$t")" && timeout -k 10 900 "$wine" "$t") || { echo "FAILED: $t (exit $?)"; rc=1; }
done
exit $rc
INNER
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$inner" "$wine" "${tests[@]}"
