#!/usr/bin/env bash
# Runs the cross-compiled Windows tests of a build folder under wine64 in Xvfb.
set -euo pipefail
build=$1
shopt -s nullglob
tests=("$build"/*_tests.exe)
((${#tests[@]})) || { echo "no Windows tests in $build"; exit 0; }
export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/dialvane-wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
run() {
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  local rc=0
  for t in "${tests[@]}"; do
    echo "-- $t"
    /usr/lib/wine/wine64 "$t" || rc=1
  done
  /usr/lib/wine/wine64 wineserver -k 2>/dev/null || /usr/lib/wine/wineserver -k 2>/dev/null || true
  return $rc
}
export -f run
export tests_list="${tests[*]}"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "$(declare -f run); tests=($tests_list); run"
