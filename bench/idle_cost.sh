#!/usr/bin/env bash
# Processor time of the running gauge at rest against conky showing processor
# and memory bars once a second, side by side on one virtual display.
#
#   bench/idle_cost.sh [path/to/dialvane ...]  (default: build/linux/dialvane)
#
# Several gauges (say an older build beside the current one) run side by side.
# EXTRA_PROCESSES=N (default 0) starts N sleeping processes first, for a
# machine with more processes to list at every refresh. FLOOR=path adds a
# column for build/linux/dialvane-tick-floor (or FLOOR="path 1000" for its
# 1 s variant): a bare Qt program doing only the work the gauge must do (a
# window with two figures, the 100 ms memory tick, the 1 s /proc/stat tick).
# Several floors go comma-separated, e.g.
# FLOOR="build/linux/dialvane-tick-floor,build/linux/dialvane-tick-floor 100 walk".
# Both programs start on a private Xvfb display with no other clients. After
# SETTLE seconds (default 5) the script reads the processor time of each
# one's threads from /proc/<pid>/task/*/schedstat, waits SECONDS_PER_ROUND (default 60), reads again,
# and prints the processor time used over the round; ROUNDS rounds (default
# 3). Processor time, not wall time: other work on the machine does not count.
# At the end it prints each one's private dirty memory (Private_Dirty of
# /proc/<pid>/smaps_rollup): the memory that is its own and written to.
# conky is a yardstick only; Debian's conky-std is installed with apt if missing
# (CONKY=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
gauges=("$@")
((${#gauges[@]})) || gauges=(build/linux/dialvane)
settle=${SETTLE:-5}
seconds=${SECONDS_PER_ROUND:-60}
rounds=${ROUNDS:-3}
extra=${EXTRA_PROCESSES:-0}
for gauge in "${gauges[@]}"; do
    [[ -x $gauge ]] || { echo "no dialvane at $gauge; build it first" >&2; exit 2; }
done
conky=${CONKY:-1}
if ((conky)) && ! command -v conky >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y conky-std >/dev/null
fi

source bench/lib/private_display.sh

for _ in $(seq "$extra"); do
    sleep infinity &
    pids+=($!)
done

bench_start_display

watched=()
names=()
if ((conky)); then
cat >"$work/conky.conf" <<'CONF'
conky.config = {
    update_interval = 1,
    own_window = true,
    own_window_type = 'normal',
    double_buffer = true,
    out_to_x = true,
    out_to_console = false,
    background = false,
    minimum_width = 200,
};
conky.text = [[
CPU ${cpu cpu0}% ${cpubar cpu0 8,120}
MEM ${memperc}% ${membar 8,120}
]];
CONF
conky -c "$work/conky.conf" >/dev/null 2>&1 &
pids+=($!)
watched+=($!)
names+=(conky)
fi

# Private settings folders, so that a user's own settings stay untouched.
# The gauge creates only the last level of its data folder.
for i in "${!gauges[@]}"; do
    mkdir -p "$work/config$i" "$work/home$i"
    XDG_CONFIG_HOME="$work/config$i" HOME="$work/home$i" "${gauges[$i]}" >/dev/null 2>&1 &
    pids+=($!)
    watched+=($!)
    names+=("${gauges[$i]}")
done

IFS=, read -r -a floors <<<"${FLOOR:-}"
for floor in "${floors[@]}"; do
    # Word splitting on purpose: the program and its arguments.
    # shellcheck disable=SC2086
    $floor >/dev/null 2>&1 &
    pids+=($!)
    watched+=($!)
    names+=("floor: $floor")
done

sleep "$settle"
for pid in "${watched[@]}"; do
    kill -0 "$pid" 2>/dev/null || { echo "process $pid did not stay up" >&2; exit 1; }
done
# A gauge that wrote no settings file is held up by a message, not running.
for i in "${!gauges[@]}"; do
    compgen -G "$work/config$i/Dialvane/*" >/dev/null ||
        { echo "${gauges[$i]} did not start its gauge" >&2; exit 1; }
done

# Processor time of all threads of a process so far, in nanoseconds: the
# scheduler's own count, finer than the clock ticks of /proc/<pid>/stat.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'
}

for i in "${!names[@]}"; do echo "column $((i + 1)): ${names[$i]}"; done
echo "processor time of all threads in ms, per round of $seconds s:"
declare -a totals
declare -a samples  # per column, the rounds' figures separated by blanks
for round in $(seq "$rounds"); do
    before=()
    for pid in "${watched[@]}"; do before+=("$(cpu_ns "$pid")"); done
    sleep "$seconds"
    line="round $round:"
    for i in "${!watched[@]}"; do
        ms=$((($(cpu_ns "${watched[$i]}") - before[i]) / 1000000))
        totals[i]=$((${totals[i]:-0} + ms))
        samples[i]+="$ms "
        line+=$(printf " %6d" "$ms")
    done
    echo "$line"
done
line="mean:   "
for i in "${!watched[@]}"; do line+=$(printf " %6d" $((totals[i] / rounds))); done
echo "$line"
line="median: "
for i in "${!watched[@]}"; do
    # shellcheck disable=SC2086
    line+=$(printf " %6d" "$(printf '%s\n' ${samples[i]} | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }')")
done
echo "$line"

# Private dirty memory in kB, as the kernel sums it over every mapping.
private_dirty() {
    awk '/^Private_Dirty:/ { print $2 }' /proc/"$1"/smaps_rollup 2>/dev/null || echo 0
}
line="private dirty kB:"
for pid in "${watched[@]}"; do line+=$(printf " %6d" "$(private_dirty "$pid")"); done
echo "$line"
