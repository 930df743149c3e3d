#!/usr/bin/env bash
# The gauge over a long run while many short-lived processes come and go:
# does it keep its memory, its descriptors and its process list in step?
#
#   bench/soak.sh MINUTES [path/to/dialvane]    (default: build/linux/dialvane)
#
# The gauge runs on a private Xvfb display with private settings folders.
# PROCESSES short processes (default 10000) are started evenly over the
# run, each living between a few milliseconds (/bin/true) and about 2.5 s
# (sleep), so that the gauge sees processes appear and end at nearly every
# refresh. dialvane-top (beside the gauge, default: next to it) prints the
# process list the same accounting class builds from the same /proc reader.
#
# Reported at the start and at the end (after the storm, once the list has
# settled):
#   - the gauge's resident memory (VmRSS) and open descriptors;
#   - how many of those descriptors are kept /proc/<pid>/stat files: the
#     gauge keeps one per process in its own list, so this is its own row
#     count, read from the outside;
#   - dialvane-top's running rows (not the idle row, not the rows of ended
#     processes still shown) against the processes in /proc counted the
#     moment dialvane-top printed them.
# Exit status 1 when the gauge died, its memory grew by more than
# RSS_SLACK_KB (default 2048) or its descriptors other than the kept stat
# files grew at all.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 MINUTES [path/to/dialvane]" >&2; exit 2; }
(($# >= 1 && $# <= 2)) || usage
[[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
minutes=$1
gauge=${2:-build/linux/dialvane}
top=${TOP:-$(dirname "$gauge")/dialvane-top}
processes=${PROCESSES:-10000}
settle=${SETTLE:-10}
rss_slack=${RSS_SLACK_KB:-2048}
[[ -x $gauge ]] || { echo "no dialvane at $gauge; build it first" >&2; exit 2; }
[[ -x $top ]] || { echo "no dialvane-top at $top; build it first" >&2; exit 2; }

source bench/lib/private_display.sh

bench_start_display

mkdir -p "$work/config" "$work/home"
XDG_CONFIG_HOME="$work/config" HOME="$work/home" "$gauge" >"$work/gauge.log" 2>&1 &
gauge_pid=$!
pids+=("$gauge_pid")

# dialvane-top's blocks (its form for scripts: a readings line, one
# tab-separated line per row, an empty line), each followed by the processes
# in /proc counted when the block ended:
# "block <running rows> <ended rows> <in /proc>".
rows_log=$work/rows
"$top" -n 100000000 --tabs --all | {
    running=0 ended=0
    while IFS= read -r line; do
        if [[ -z $line ]]; then
            live=(/proc/[0-9]*)
            echo "block $running $ended ${#live[@]}"
            running=0 ended=0
        elif [[ $line == *$'\t'ended ]]; then
            ended=$((ended + 1))
        elif [[ $line == *$'\t'* ]]; then
            running=$((running + 1))
        fi
    done
} >"$rows_log" &
pids+=($!)

# "rss_kb descriptors stat_descriptors" of the gauge.
gauge_figures() {
    local rss fds stat
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$gauge_pid/status")
    fds=$(find "/proc/$gauge_pid/fd" -mindepth 1 | wc -l)
    stat=$(find "/proc/$gauge_pid/fd" -mindepth 1 -lname '/proc/*/stat' | wc -l)
    echo "$rss $fds $stat"
}
# The last block of dialvane-top, without the idle row.
list_figures() {
    awk '$1 == "block" { r = $2 - 1; e = $3; l = $4 } END { print r, e, l }' "$rows_log"
}
alive() { kill -0 "$gauge_pid" 2>/dev/null; }

sleep "$settle"
alive || { echo "the gauge did not stay up:" >&2; cat "$work/gauge.log" >&2; exit 1; }
compgen -G "$work/config/Dialvane/*" >/dev/null ||
    { echo "the gauge wrote no settings file: held up by a message?" >&2; exit 1; }
read -r rss0 fds0 stat0 < <(gauge_figures)
read -r rows0 ended0 live0 < <(list_figures)

# The storm: process i starts at i * run / PROCESSES. Every fourth is a
# /bin/true; the others sleep 0 to 2.4 s. Pacing waits with read -t on a
# pipe of our own, so that waiting starts no process.
run_ms=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60000 }')
exec {pacer}<> <(:)
storm_start=${EPOCHREALTIME/./}
started=0
for ((i = 0; i < processes; i++)); do
    due=$((storm_start + i * run_ms * 1000 / processes))
    now=${EPOCHREALTIME/./}
    if ((due > now)); then
        wait_us=$((due - now))
        read -t "$((wait_us / 1000000)).$(printf '%06d' $((wait_us % 1000000)))" -u "$pacer" || true
    fi
    if ((i % 4 == 0)); then
        /bin/true &
    else
        sleep "$(((i % 25) / 10)).$(((i % 25) % 10))" &
    fi
    started=$((started + 1))
    if ((i % 1000 == 0)) && ! alive; then break; fi
    if ((i > 0 && i % (processes / 6) == 0)); then
        live=(/proc/[0-9]*)
        echo "after $i processes: VmRSS kB, descriptors, kept stat files: $(gauge_figures);" \
            "processes in /proc: ${#live[@]}"
    fi
done
storm_seconds=$(((${EPOCHREALTIME/./} - storm_start) / 1000000))
# The last sleepers end, then the list drops their rows.
sleep "$settle"
alive || { echo "the gauge died during the storm:" >&2; cat "$work/gauge.log" >&2; exit 1; }
read -r rss1 fds1 stat1 < <(gauge_figures)
read -r rows1 ended1 live1 < <(list_figures)

# Over the whole run: how far the listed and the live processes were apart.
# Processes started or ended between the snapshot and the count (other
# programs of the machine too) make the gaps; none of them lasts.
gaps=$(awk '$1 == "block" { d = $2 - 1 - $4; if (d < 0) d = -d; if (d > w) w = d; n++
                            e += d == 0; c += d <= 3; if ($4 > p) p = $4 }
            END { printf "%d refreshes: equal in %d, within 3 in %d, worst gap %d;" \
                         " most processes at once %d", n, e, c, w, p }' "$rows_log")

echo "soak: $minutes min, $started processes started over ${storm_seconds} s, gauge $gauge"
printf '%-34s %10s %10s\n' "" start end
printf '%-34s %10s %10s\n' "VmRSS (kB)" "$rss0" "$rss1"
printf '%-34s %10s %10s\n' "open descriptors" "$fds0" "$fds1"
printf '%-34s %10s %10s\n' "  of them kept /proc/<pid>/stat" "$stat0" "$stat1"
printf '%-34s %10s %10s\n' "  the rest" "$((fds0 - stat0))" "$((fds1 - stat1))"
printf '%-34s %10s %10s\n' "processes in /proc" "$live0" "$live1"
printf '%-34s %10s %10s\n' "dialvane-top running rows" "$rows0" "$rows1"
printf '%-34s %10s %10s\n' "dialvane-top ended rows shown" "$ended0" "$ended1"
echo "running rows against processes in /proc over $gaps"

status=0
if ((rss1 - rss0 > rss_slack)); then
    echo "FAIL: resident memory grew by $((rss1 - rss0)) kB" >&2
    status=1
fi
if ((fds1 - stat1 > fds0 - stat0)); then
    echo "FAIL: descriptors other than the kept stat files grew" >&2
    status=1
fi
exit $status
