#!/bin/sh
# The soak of the cross-built game under its emulator against the native
# one: for the same seed and frames their reports must be the same, apart
# from the scratch directory and the wall-clock speed.
#
#   soak_compare.sh SEED FRAMES NATIVE_SOAK EMULATOR... CROSS_SOAK
set -u
seed=$1 frames=$2 native=$3
shift 3

work=$(mktemp -d /tmp/klob-soak-cmp-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The report without what differs from run to run.
report() {
    "$@" --seed "$seed" --frames "$frames" 2>&1 |
        sed -e '/^soak: working in /d' -e 's/, [0-9.]* s ([0-9]* frames\/s)$//'
}

report "$native" > "$work/native.txt"
report "$@" > "$work/cross.txt"
grep -q "^soak seed $seed: ok$" "$work/native.txt" || { cat "$work/native.txt"; echo "FAIL: the native soak failed"; exit 1; }
if ! diff -u "$work/native.txt" "$work/cross.txt"; then
    echo "FAIL: the emulated soak's report differs from the native one"
    exit 1
fi
cat "$work/cross.txt"
echo "soak seed $seed, $frames frames: the same report on both"
