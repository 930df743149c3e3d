#!/usr/bin/env bash
# The Debian package on this machine: builds it, installs it, starts the
# installed gauge from PATH under an X server of its own, turns on "Start at
# login" through its menu, checks the autostart entry, ends the gauge, purges
# the package and checks that nothing of it is left. Needs root (dpkg).
#   scripts/lib/package-test.sh [BUILD_DIR]     (default build/linux, the preset)
# Exits non-zero on any failure; the package is never left installed.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/linux}
package=dialvane

fail() {
  echo "package test: $*" >&2
  exit 1
}

# Only what the package holds is built; the tests are not needed here.
if [[ $build == build/linux ]]; then
  cmake --preset linux >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j2 --target dialvane-package-contents
cpack --config "$build/CPackConfig.cmake" -B "$PWD/$build" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$PWD/$build/${package}_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no package $deb"

work=$(mktemp -d /tmp/dialvane-package-test.XXXXXX)
xvfb_pid=
gauge_pid=
cleanup() {
  local rc=$?
  set +e
  [[ -n $gauge_pid ]] && kill "$gauge_pid" 2>/dev/null && wait "$gauge_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -q "$package" >/dev/null || rc=1
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

# A package left by an interrupted run goes first, so that this run starts clean.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -q "$package" >/dev/null
fi

echo "== Checking $(basename "$deb")"
# Debian's own checks: errors and warnings fail; the layout's experimental
# note on programs in /usr/lib and informational tags do not.
report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"

echo "== Installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "$deb" >/dev/null
dpkg -L "$package" | sort >"$work/files"

desktop-file-validate /usr/share/applications/dialvane.desktop || fail "invalid menu entry"
appstreamcli validate --no-net /usr/share/metainfo/org.dialvane.Dialvane.metainfo.xml >/dev/null ||
  fail "invalid AppStream entry"

home="$work/home"
# A user has a configuration folder; the gauge makes only its own folder in it.
mkdir -p "$home/config" "$work/runtime"
chmod 700 "$work/runtime"
run() {
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$display" "$@"
}

[[ $(env -i PATH=/usr/local/bin:/usr/bin:/bin bash -c 'command -v dialvane') == /usr/bin/dialvane ]] ||
  fail "dialvane is not /usr/bin/dialvane on PATH"
[[ $(readlink -f /usr/bin/dialvane) == /usr/lib/dialvane/dialvane ]] ||
  fail "/usr/bin/dialvane does not lead to /usr/lib/dialvane/dialvane"

echo "== Starting dialvane from PATH"
# An X server of its own on the first display nobody holds; one that loses a
# race for a display ends at once and the next number is tried.
display=
for number in $(seq 140 199); do
  [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if xdpyinfo -display ":$number" >/dev/null 2>&1; then
      display=":$number"
      break
    fi
    sleep 0.1
  done
  [[ -n $display ]] && break
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
done
[[ -n $display ]] || fail "no X server came up: $(cat "$work/xvfb.log")"

# Started directly, not through run(), so that $! is the gauge's own id.
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$display" dialvane >"$work/gauge.log" 2>&1 &
gauge_pid=$!

# The gauge: the program's mapped window of the small format's size.
gauge=
for _ in $(seq 300); do
  for w in $(run xdotool search --onlyvisible --pid "$gauge_pid" 2>/dev/null); do
    size=$(run xwininfo -id "$w" | sed -n 's/^ *Width: //p; s/^ *Height: //p' | paste -sd x)
    if [[ $size == 150x117 ]]; then
      gauge=$w
    fi
  done
  [[ -n $gauge ]] && break
  kill -0 "$gauge_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -n $gauge ]] || fail "no gauge window came up: $(cat "$work/gauge.log" "$work/xvfb.log")"
[[ -f $home/config/Dialvane/dialvane.ini ]] || fail "no settings file named after the title dialvane"

echo "== Start at login through the menu"
entry="$home/config/autostart/dialvane.desktop"
visible() { { run xdotool search --onlyvisible --pid "$gauge_pid" 2>/dev/null || true; } | wc -l; }
# Right click on the processor dial's hub; once the menu is up, its fifth
# entry. A click lost while the machine is busy is made again, as a person
# would; the entry is looked for before each new try so that none undoes it.
for try in 1 2 3; do
  before=$(visible)
  run xdotool mousemove --window "$gauge" 58 59 click 3
  for _ in $(seq 50); do
    (($(visible) > before)) && break
    sleep 0.1
  done
  if (($(visible) > before)); then
    run xdotool key --clearmodifiers Down Down Down Down Down Return
  fi
  for _ in $(seq 50); do
    [[ -f $entry ]] && break
    sleep 0.1
  done
  [[ -f $entry ]] && break
  echo "   (try $try: no entry yet)"
  run xdotool key Escape
done
[[ -f $entry ]] || fail "no autostart entry after choosing \"Start at login\""
grep -qx 'Exec="/usr/bin/dialvane"' "$entry" || fail "the entry does not start /usr/bin/dialvane: $(cat "$entry")"
grep -qx 'Icon=dialvane' "$entry" || fail "the entry does not show the program's icon: $(cat "$entry")"
grep -qx 'Name=Dialvane' "$entry" || fail "the entry is not named \"Dialvane\": $(cat "$entry")"
grep -qx 'TryExec=/usr/bin/dialvane' "$entry" || fail "the entry does not name its program in TryExec: $(cat "$entry")"
desktop-file-validate "$entry" || fail "the autostart entry is no valid desktop entry"

echo "== Ending the program"
run xdotool key Escape
kill "$gauge_pid"
wait "$gauge_pid" 2>/dev/null || true
gauge_pid=

echo "== Purging the package"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -q "$package" >/dev/null
left=()
while read -r path; do
  [[ $path == / ]] && continue
  # Folders the package shares with others (/usr/share, ...) may stay.
  if [[ -e $path || -L $path ]] && ! [[ -d $path && ! -L $path ]]; then left+=("$path"); fi
done <"$work/files"
[[ ! -e /usr/lib/dialvane ]] || left+=(/usr/lib/dialvane)
[[ ! -e /usr/share/doc/dialvane ]] || left+=(/usr/share/doc/dialvane)
((${#left[@]} == 0)) || fail "left after purge: ${left[*]}"
[[ -f $entry ]] || fail "the user's own autostart entry went with the package"
# Its TryExec now names no program: sessions skip it instead of failing at every login.
[[ ! -e /usr/bin/dialvane ]] || fail "/usr/bin/dialvane is still there after purge"
echo "Package test passed."
