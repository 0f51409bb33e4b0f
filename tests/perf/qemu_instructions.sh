#!/bin/sh
# Counts under qemu-user, with the counting plugin (tools/qemu-count), the
# instructions the game's thread spends on a frame of the busy game: its
# tick and drawing, the flip that follows, and for comparison the floor (one
# blit of the background). The clock is the test clock and the random seed
# fixed, so the count is the same on every run. The budget holds for the
# play frame with its flip; 0 only reports.
#
#   qemu_instructions.sh PLUGIN FRAMES BUDGET PROGRAM QEMU [QEMU ARGS...]
set -eu

plugin=$1 frames=$2 budget=$3 program=$4
shift 4
qemu=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counted instructions over FRAMES of one mode of the program, divided by
# FRAMES. Called with the mode, then qemu's arguments.
per_frame() {
    mode=$1
    shift
    KLOB_COUNT_MARKS=1 "$qemu" -plugin "$plugin,out=$work/$mode.count" "$@" "$program" "$mode" \
        "$frames" >"$work/$mode.log" 2>&1 || {
        cat "$work/$mode.log" >&2
        echo "the $mode run failed" >&2
        exit 1
    }
    total=$(sed -n 's/^counted \([0-9]*\)$/\1/p' "$work/$mode.count")
    stretches=$(sed -n 's/^stretches \([0-9]*\)$/\1/p' "$work/$mode.count")
    if [ -z "$total" ] || [ "$stretches" != "$frames" ]; then
        echo "the $mode run marked ${stretches:-no} stretches, not $frames" >&2
        exit 1
    fi
    echo $((total / frames))
}

play=$(per_frame play "$@")
flip=$(per_frame flip "$@")
floor=$(per_frame floor "$@")

awk -v p="$play" -v f="$flip" -v b="$floor" -v budget="$budget" -v q="${qemu##*/}" 'BEGIN {
    printf "instructions per frame of the busy game (%s, counting plugin, game thread):\n", q
    printf "  floor: background blit      %9d\n", b
    printf "  play frame (tick and draw)  %9d  %5.2fx the floor\n", p, p / b
    printf "  SDL_Flip                    %9d  %5.2fx the floor\n", f, f / b
    printf "  play frame with flip        %9d  %5.2fx the floor", p + f, (p + f) / b
    if (budget > 0)
        printf "  budget %d", budget
    printf "\n"
}'
if [ "$budget" -gt 0 ] && [ $((play + flip)) -gt "$budget" ]; then
    echo "FAILED: a play frame with its flip costs more than $budget instructions"
    exit 1
fi
echo "passed"
