#!/usr/bin/env bash
# Builds the fuzz targets of the readers (preset linux-fuzz) and runs each for
# a bounded time on its seeds, as many at once as the machine has
# processors. Fails on any crash, leak, sanitizer report, broken property or
# hang.
#
#   scripts/lib/fuzz.sh [SECONDS [CORPUS_ROOT]]
#
# SECONDS per target, 20 by default. Without CORPUS_ROOT each target works on
# a copy of its seeds in a temporary folder that is removed afterwards (kept
# when something failed), so the repository is never written. With it, each
# target's corpus grows in CORPUS_ROOT/<target> from one run to the next.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-20}
root=${2:-}
build=build/linux-fuzz

cmake --preset linux-fuzz >/dev/null
cmake --build --preset linux-fuzz -j 2

if [[ -z "$root" ]]; then
    root=$(mktemp -d "${TMPDIR:-/tmp}/dialvane-fuzz.XXXXXX")
    temporary=1
else
    mkdir -p "$root"
    temporary=0
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target's run; what it found goes to its log, its verdict to
# $root/<target>.passed or $root/<target>.failed (whichever this run wrote:
# a corpus root is kept from run to run), printed in order once all have run.
fuzz_one() {
    local target=$1
    local corpus="$root/$target" crashes="$root/crashes/$target" log="$root/$target.log"
    mkdir -p "$corpus" "$crashes"
    rm -f "$root/$target.passed" "$root/$target.failed"
    # Seeds join the corpus; inputs grown earlier stay.
    cp -n fuzz/corpus/"$target"/* "$corpus"/
    if "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        echo "$target: $(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs," \
            "$(ls "$corpus" | wc -l) inputs, no finding" >"$root/$target.passed"
    else
        {
            echo "$target: FAILED, input kept in $crashes"
            grep -E -A30 'ERROR: |runtime error|property broken|ALARM|out-of-memory' "$log" | head -60 ||
                tail -40 "$log"
        } >"$root/$target.failed"
    fi
}

# Each target has a processor of its own for its seconds.
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
processors=$(nproc)
running=0
for target in "${targets[@]}"; do
    if ((running >= processors)); then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
wait || true

failed=()
for target in "${targets[@]}"; do
    if [[ -e $root/$target.failed ]]; then
        cat "$root/$target.failed" >&2
        failed+=("$target")
    else
        cat "$root/$target.passed"
    fi
done

if ((${#failed[@]})); then
    echo "Fuzzing found faults in: ${failed[*]} (logs and inputs in $root)" >&2
    exit 1
fi
if ((temporary)); then rm -rf "$root"; fi
echo "Fuzz targets ran ${seconds} s each without a finding."
