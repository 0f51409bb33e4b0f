#!/bin/sh
# Runs the soak for several seeds, JOBS at a time, and reports each; fails
# when any seed failed, with the line that names its seed and frame, or when
# some screen or menu was visited by none of them.
# Usage: run_seeds.sh SOAK_BINARY FRAMES JOBS SEED... [-- EXTRA SOAK ARGS]
set -u
binary=$1 frames=$2 jobs=$3
shift 3
seeds=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do seeds="$seeds $1"; shift; done
[ $# -gt 0 ] && shift
extra="$*"

logs=$(mktemp -d /tmp/klob-soak-logs-XXXXXX)
trap 'rm -rf "$logs"' EXIT
export binary frames logs extra
echo $seeds | tr ' ' '\n' | xargs -P "$jobs" -I{} sh -c \
    '"$binary" --seed {} --frames "$frames" $extra >"$logs/{}.out" 2>&1; echo $? >"$logs/{}.rc"'

failed=0 passed=0
for s in $seeds; do
    grep -v '^soak: working' "$logs/$s.out"
    if [ "$(cat "$logs/$s.rc")" = 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "soak seed $s FAILED (exit $(cat "$logs/$s.rc")); replay with:"
        echo "  make soak SEED=$s FRAMES=$frames"
    fi
done
# What every seed missed.
count=$(echo $seeds | wc -w)
missed=$(cat "$logs"/*.out | sed -n 's/^not visited: //p' | tr ',' '\n' | sed 's/^ *//' |
    sort | uniq -c | awk -v n="$count" '$1 == n { $1 = ""; print substr($0, 2) }' | paste -sd, -)
if [ -n "$missed" ]; then
    echo "soak: no seed visited: $missed"
    failed=$((failed + 1))
fi
echo "soak: $passed passed, $failed failed"
[ $failed -eq 0 ]
