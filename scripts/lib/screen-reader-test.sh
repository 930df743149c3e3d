#!/usr/bin/env bash
# What a screen reader finds of the Linux gauge: the built program on a
# desktop of its own (Xvfb, openbox, a tint2 tray) with its own session bus
# and accessibility bus, read through AT-SPI by scripts/lib/screen-reader.py
# with Debian's python3 and pyatspi. /proc/meminfo and /proc/stat are fakes
# in the program's own mount namespace, so both dials read known figures.
#
#   scripts/lib/screen-reader-test.sh [build folder]   (default build/linux)
#
# Exits non-zero on any failure. Needs the packages of scripts/lib/deps.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/linux}
# Without them the reader would find nothing, and that proves nothing.
for program in Xvfb openbox tint2 xdotool xwininfo xrdb dbus-run-session unshare \
    /usr/libexec/at-spi-bus-launcher; do
    command -v "$program" >/dev/null || { echo "$program is missing (scripts/lib/deps.sh)" >&2; exit 1; }
done
# Debian's own python3: pyatspi comes as a Debian package, not from pip.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "python3-pyatspi is missing (scripts/lib/deps.sh)" >&2; exit 1; }
for built in dialvane dial_areas_probe; do
    [[ -x $build/$built ]] || { echo "$build/$built is not built" >&2; exit 1; }
done

timeout -k 10 150 dbus-run-session -- \
    /usr/bin/python3 scripts/lib/screen-reader.py "$build/dialvane" "$build/dial_areas_probe"
