#!/usr/bin/env bash
# The Linux program built with AddressSanitizer and UndefinedBehaviorSanitizer,
# driven through every command on a desktop of its own (Xvfb, openbox, a tint2
# tray, picom) while short-lived processes storm every core; it must end
# through "Exit" with status 0, no sanitizer report and no leak.
#
#   scripts/lib/sanitized-program.sh [build folder]   (default build/linux-asan-program)
#
# Exits non-zero on any failure. Needs the packages of scripts/lib/deps.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/linux-asan-program}
# Without them the drive would be skipped, and a skipped drive proves nothing.
for program in Xvfb openbox tint2 picom xdotool; do
    command -v "$program" >/dev/null || { echo "$program is missing (scripts/lib/deps.sh)" >&2; exit 1; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIALVANE_SANITIZE=ON \
    >/dev/null
cmake --build "$build" -j 2 --target sanitized_program_test

# The driver is no subject of the check: its own leaks (Qt's, at exit) are
# not looked for. The program it starts gets its own sanitizer settings.
ASAN_OPTIONS=detect_leaks=0 timeout -k 10 600 "$build/sanitized_program_test"
