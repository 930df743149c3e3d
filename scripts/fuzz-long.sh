#!/usr/bin/env bash
# Runs every fuzz target of the readers for MINUTES minutes each, keeping the
# grown corpus between runs in CORPUS_ROOT, by default outside the repository
# in ~/.cache/dialvane-fuzz. Fails on any finding, like the short run of the
# tests; a finding's input is left in CORPUS_ROOT/crashes/<target>.
#
#   scripts/fuzz-long.sh MINUTES [CORPUS_ROOT]
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! "$1" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz-long.sh MINUTES [CORPUS_ROOT]" >&2
    exit 2
fi
root=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/dialvane-fuzz}
exec scripts/lib/fuzz.sh $(($1 * 60)) "$root"
