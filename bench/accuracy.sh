#!/usr/bin/env bash
# How close dialvane-top's readings come to the kernel's own figures.
#
#   bench/accuracy.sh [path/to/dialvane-top]     (default: build/linux/dialvane-top)
#
# Three phases of SECONDS_PER_PHASE seconds (default 10): at rest, with one
# core kept busy by a shell loop, and a storm of short-lived processes on every
# core (each a /bin/true living far less than one refresh, as in a build).
# Each second dialvane-top prints its reading (in its form for scripts,
# --tabs --all); at that moment the script samples /proc/stat, so both cover
# the same second.
# The processor figure of the kernel is 100 minus the share of idle and iowait
# time over that second; memory is (MemTotal - MemAvailable) / MemTotal read
# directly. Agreement: processor within 3 points over the phase, memory
# within 1 point at every sample. Exit status 1 when a phase disagrees.
set -euo pipefail
cd "$(dirname "$0")/.."
top=${1:-build/linux/dialvane-top}
seconds=${SECONDS_PER_PHASE:-10}
[[ -x $top ]] || { echo "no dialvane-top at $top; build it first" >&2; exit 2; }

# "busy idle" jiffies of all processors.
kernel_sample() {
    local _ user nice system idle iowait irq softirq steal
    read -r _ user nice system idle iowait irq softirq steal _ </proc/stat
    echo "$((user + nice + system + irq + softirq + steal)) $((idle + iowait))"
}

direct_memory() {
    awk '/^MemTotal:/ {t = $2} /^MemAvailable:/ {a = $2} END {printf "%.2f", (t - a) * 100 / t}' \
        /proc/meminfo
}

# Prints one line per second: top_cpu kernel_cpu top_mem direct_mem churn,
# churn being the rows shown new or ended: processes that start or end
# between two refreshes take processor time the per-process sums never see.
sample_phase() {
    local previous now line sample="" churn=0
    previous=$(kernel_sample)
    "$top" -n "$seconds" --tabs --all | while IFS= read -r line; do
        if [[ $line == "load cpu="* ]]; then
            now=$(kernel_sample)
            sample=$(awk -v line="$line" -v p="$previous" -v n="$now" -v mem="$(direct_memory)" 'BEGIN {
                split(p, a, " "); split(n, b, " ")
                busy = b[1] - a[1]; idle = b[2] - a[2]
                kernel = busy + idle > 0 ? 100 * busy / (busy + idle) : 0
                sub(/^load cpu=/, "", line); split(line, f, " mem=")
                printf "%d %.2f %d %s", f[1], kernel, f[2], mem
            }')
            previous=$now
            churn=0
        elif [[ -z $line ]]; then
            echo "$sample $churn"
        elif [[ $line == *$'\t'new || $line == *$'\t'ended ]]; then
            churn=$((churn + 1))
        fi
    done
}

status=0
report() {
    local label=$1 samples=$2
    awk -v label="$label" '
        { n++; top += $1; kernel += $2; d = $1 - $2; if (d < 0) d = -d; if (d > worst) worst = d
          m = $3 - $4; if (m < 0) m = -m; if (m > mworst) mworst = m
          if ($5 == 0) { steady++; stop += $1; skernel += $2 }
          printf "  %-6s second %2d: cpu top %3d  kernel %6.2f   mem top %3d  direct %6.2f" \
                 "   rows new or ended %d\n", label, n, $1, $2, $3, $4, $5 }
        END {
          cpu_ok = n > 0 && (top / n - kernel / n <= 3 && kernel / n - top / n <= 3)
          mem_ok = n > 0 && mworst <= 1
          printf "%s: cpu mean top %.2f kernel %.2f (diff %+.2f, worst second %.2f) %s; " \
                 "mem worst diff %.2f %s\n", label, top / n, kernel / n, top / n - kernel / n,
                 worst, cpu_ok ? "OK" : "OFF", mworst, mem_ok ? "OK" : "OFF"
          if (steady)
              printf "%s: %d seconds without processes starting or ending: cpu mean top %.2f " \
                     "kernel %.2f (diff %+.2f)\n", label, steady, stop / steady,
                     skernel / steady, stop / steady - skernel / steady
          exit !(cpu_ok && mem_ok)
        }' <<<"$samples" || status=1
}

echo "== at rest"
rest=$(sample_phase)
report rest "$rest"

# Runs a phase with `count` copies of a load in the background.
loaded_phase() {
    local label=$1 count=$2 kind=$3 end=$((SECONDS + seconds + 3)) loads=() samples
    for _ in $(seq "$count"); do
        if [[ $kind == spin ]]; then
            ( while ((SECONDS < end)); do :; done ) &
        else
            ( while ((SECONDS < end)); do /bin/true; done ) &
        fi
        loads+=($!)
    done
    trap 'kill "${loads[@]}" 2>/dev/null || true' EXIT
    sleep 1
    samples=$(sample_phase)
    kill "${loads[@]}" 2>/dev/null || true
    wait "${loads[@]}" 2>/dev/null || true
    trap - EXIT
    report "$label" "$samples"
}

echo "== one core busy"
loaded_phase load 1 spin

echo "== short-lived processes on every core"
loaded_phase storm "$(nproc)" storm
exit $status
